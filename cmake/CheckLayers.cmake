# Fails when a source file includes a folder of a higher layer than its own, or uses widgets
# outside the window code. Run as: cmake -DSOURCE_DIR=<repo> -P CheckLayers.cmake
#
# Layers, lowest first; a file may include its own layer and the ones below it.
set(LAYER_kernels 0)
set(LAYER_platform 1)
set(LAYER_image 2)
set(LAYER_app/document 3)
set(LAYER_app/settings 3)
set(LAYER_app/composition 4)
set(LAYER_app/layout 5)
set(LAYER_app/properties 6)
set(LAYER_app/viewer 6)
set(LAYER_app/main 6)
set(LAYER_app/cli 6)
set(LAYER_bench 7)
set(LAYER_fuzz 7)
set(FOLDERS kernels platform image app/document app/settings app/composition app/layout
    app/properties app/viewer app/main app/cli bench fuzz)

# Widgets belong to the windows (the printing windows of app/layout among them, in their own
# target), the settings' form-control code and Qt's dialogs (and to the benchmarks and fuzz
# targets, which sit above everything).
set(WIDGET_PLACES "^(app/main|app/properties|app/viewer|bench|fuzz)/"
    "^app/layout/(Advanced\\.|SelectPrintMonths\\.|tests/PrintWindowsTest)" "^app/cli/tests/CupsPrintTest"
    "^app/settings/(FormControls\\.|tests/FormControlsTest)" "^platform/(QtDialogs\\.|tests/QtDialogsTest)")
set(WIDGET_HEADERS "QWidget|QApplication|QDialog|QMainWindow|QMessageBox|QFileDialog|QColorDialog|QPrintDialog|QLabel|QPushButton|QLineEdit|QComboBox|QCheckBox|QRadioButton|QSlider|QAbstractSlider|QListWidget|QMenu|QMenuBar|QGroupBox|QScrollArea|QScrollBar|QBoxLayout|QHBoxLayout|QVBoxLayout|QGridLayout|QFrame|QSpinBox|QToolTip|QtWidgets/[A-Za-z]+|QtWidgets")

function(folder_of path out)
    set(found "")
    foreach(folder IN LISTS FOLDERS)
        if(path MATCHES "^${folder}/")
            set(found ${folder})
        endif()
    endforeach()
    set(${out} "${found}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/kernels/*.h ${SOURCE_DIR}/kernels/*.cpp ${SOURCE_DIR}/platform/*.h
     ${SOURCE_DIR}/platform/*.cpp ${SOURCE_DIR}/image/*.h ${SOURCE_DIR}/image/*.cpp
     ${SOURCE_DIR}/app/*.h ${SOURCE_DIR}/app/*.cpp ${SOURCE_DIR}/bench/*.h
     ${SOURCE_DIR}/bench/*.cpp ${SOURCE_DIR}/fuzz/*.h ${SOURCE_DIR}/fuzz/*.cpp)

set(problems "")
foreach(source IN LISTS sources)
    folder_of(${source} own)
    if(own STREQUAL "")
        continue()
    endif()
    file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS includes)
        if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
            folder_of(${CMAKE_MATCH_1} target)
            if(NOT target STREQUAL "" AND LAYER_${target} GREATER LAYER_${own})
                string(APPEND problems "  ${source}: includes ${CMAKE_MATCH_1} (${own} is below ${target})\n")
            endif()
        elseif(line MATCHES "#[ \t]*include[ \t]*<(${WIDGET_HEADERS})>")
            set(header ${CMAKE_MATCH_1})
            set(allowed FALSE)
            foreach(place IN LISTS WIDGET_PLACES)
                if(source MATCHES "${place}")
                    set(allowed TRUE)
                endif()
            endforeach()
            if(NOT allowed)
                string(APPEND problems "  ${source}: uses widgets (<${header}>) outside the window code\n")
            endif()
        endif()
    endforeach()
endforeach()

list(LENGTH sources count)
if(problems)
    message(FATAL_ERROR "Layering broken:\n${problems}")
endif()
message(STATUS "Layering: ${count} files checked, no include goes up a layer")
