# `cmake --install`: the programs in bin/, the kernel library in a private folder that the
# program finds from its own path (bin/../lib/vellora), the help page in share/vellora/ and the
# desktop integration (menu entry, icon, the .vel file type).
include(GNUInstallDirs)

if(TARGET vellora)
    install(TARGETS vellora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    set(VELLORA_SHARE ${PROJECT_SOURCE_DIR}/app/main/share)
    install(FILES ${VELLORA_SHARE}/help.html DESTINATION ${CMAKE_INSTALL_DATADIR}/vellora)
    install(FILES ${VELLORA_SHARE}/vellora.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${VELLORA_SHARE}/vellora.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    install(FILES ${VELLORA_SHARE}/vellora-mime.xml RENAME vellora.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
endif()
if(TARGET vellora_cli)
    install(TARGETS vellora_cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(TARGETS rastrel LIBRARY DESTINATION lib/vellora)
