/*
 * Checks SaveFormControls and LoadFormControls against a settings file in a temporary folder: the
 * exact lines written for each kind of control, keys built from window, container and array index,
 * item data stored in place of indexes, and that values a control cannot take, missing keys or an
 * unreadable file leave controls as the header describes.
 */
#include "app/settings/FormControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace vellora::settings;

namespace {

// An index below 0 leaves the widget out of any control array, so its key carries no "(n)" suffix.
template <class W> W* Make(QWidget* parent, const char* name, int index = -1) {
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    if (index >= 0) SetControlIndex(w, index);
    return w;
}

void FillYears(QComboBox* combo) {
    // Each entry's item data is its year, so index 6 carries 2010 and index 0 carries 2004.
    for (int year = 2004; year <= 2037; ++year)
        combo->addItem(QString::number(year), year);
}

// Root reads files whatever their permissions; this thread gives up that power for the scope
// so that an unreadable file stays unreadable.
class WithoutReadOverride {
public:
    WithoutReadOverride() {
        // Version 3 of the capability interface reads two data words; both DAC bits lie below 32,
        // so only the first word's effective set is cleared.
        ok_ = syscall(SYS_capget, &header_, saved_) == 0;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        // Ok stays false when either call fails, and the QVERIFY on it then fails the test.
        ok_ = ok_ && syscall(SYS_capset, &header_, reduced) == 0;
    }
    // Puts back the capabilities read in the constructor when the scope ends.
    ~WithoutReadOverride() { syscall(SYS_capset, &header_, saved_); }
    bool Ok() const { return ok_; }

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool ok_ = false;
};

} // namespace

class FormControlsTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // dir is declared first, so its path is set before file is built from it.
    IniFile file{dir.path()};

    QByteArray Contents() const {
        QFile f(file.Path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    // Qt Test runs init before every test, so each one starts without a settings file.
    void init() { QFile::remove(file.Path()); }

    void yearListWithItemData() {
        QWidget main;
        main.setObjectName(QStringLiteral("Main"));
        auto* years = Make<QComboBox>(&main, "ComboWhichYear");
        FillYears(years);
        years->setCurrentIndex(6);
        QVERIFY(SaveFormControls(years, nullptr, true, file));
        // Index 6 is the year 2010, so with itemData the year is stored, not the index.
        QCOMPARE(Contents(), QByteArray("[Main][ComboWhichYear]=2010\r\n"));

        years->setCurrentIndex(1);
        // Load finds the entry carrying 2010 again after the choice moved to index 1.
        LoadFormControls(years, nullptr, true, file);
        QCOMPARE(years->currentData().toInt(), 2010);

        // A year no entry carries chooses the first entry.
        QVERIFY(file.WriteSetting(QStringLiteral("Main"), QStringLiteral("ComboWhichYear"),
                                  QStringLiteral("1999")));
        LoadFormControls(years, nullptr, true, file);
        QCOMPARE(years->currentIndex(), 0);

        QComboBox empty(&main);
        empty.setObjectName(QStringLiteral("Empty"));
        QVERIFY(SaveFormControls(&empty, nullptr, true, file));
        // An empty combo box has no chosen entry and stores -1.
        QCOMPARE(file.ReadSetting(QStringLiteral("Main"), QStringLiteral("Empty")).value_or(""),
                 QStringLiteral("-1"));
    }

    void entriesWithoutItemDataCarryZero() {
        QWidget main;
        main.setObjectName(QStringLiteral("Main"));
        auto* combo = Make<QComboBox>(&main, "Combo1");
        combo->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        combo->setItemData(2, 7);
        combo->setCurrentIndex(1);
        QVERIFY(SaveFormControls(combo, nullptr, true, file));
        // Entry "b" has no item data, so 0 is stored instead of its index 1.
        QCOMPARE(Contents(), QByteArray("[Main][Combo1]=0\r\n"));

        combo->setCurrentIndex(2);
        LoadFormControls(combo, nullptr, true, file);
        // Entries "a" and "b" both lack item data, so both match the stored 0.
        QCOMPARE(combo->currentIndex(), 0); // the first entry carrying 0
    }

    void anUnreadableSettingsFileIsNeitherReadNorReplaced() {
        QWidget main;
        main.setObjectName(QStringLiteral("Main"));
        auto* years = Make<QComboBox>(&main, "ComboWhichYear");
        FillYears(years);
        years->setCurrentIndex(6);
        QVERIFY(SaveFormControls(years, nullptr, false, file));
        const QByteArray before = Contents();

        // Write-only permission makes the file unreadable for the load and save below; root would
        // still read it without the scope that follows.
        QVERIFY(QFile::setPermissions(file.Path(), QFileDevice::WriteOwner));
        bool saved = true;
        {
            const WithoutReadOverride unprivileged;
            QVERIFY(unprivileged.Ok());
            years->setCurrentIndex(3);
            LoadFormControls(years, nullptr, false, file);
            // The save fails without writing, because the existing file must be read first so its
            // lines can be copied.
            saved = SaveFormControls(years, nullptr, false, file);
        }
        // Read permission comes back before Contents, so the comparison can read the file.
        QFile::setPermissions(file.Path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(years->currentIndex(), 3);
        QVERIFY(!saved);
        QCOMPARE(Contents(), before);
    }

    void listWithoutStoredValueChoosesFirstEntry() {
        QWidget main;
        main.setObjectName(QStringLiteral("Main"));
        auto* years = Make<QComboBox>(&main, "ComboWhichYear");
        FillYears(years);
        years->setCurrentIndex(5);
        LoadFormControls(years, nullptr, false, file);
        // A fresh file has no key, so index 5 gives way to the first entry.
        QCOMPARE(years->currentIndex(), 0);
    }

    void twoWindowsKeepSeparateValues() {
        QWidget main;
        main.setObjectName(QStringLiteral("Main"));
        QWidget advanced;
        advanced.setObjectName(QStringLiteral("Advanced"));
        auto* a = Make<QLineEdit>(&main, "PrintAreaX1");
        auto* b = Make<QLineEdit>(&advanced, "PrintAreaX1");
        a->setText(QStringLiteral("3"));
        b->setText(QStringLiteral("97"));
        // The window's object name is the section, so the same control name in "Main" and
        // "Advanced" gives two separate lines.
        QVERIFY(SaveFormControls(a, nullptr, false, file));
        QVERIFY(SaveFormControls(b, nullptr, false, file));
        a->clear();
        b->clear();
        LoadFormControls(a, nullptr, false, file);
        LoadFormControls(b, nullptr, false, file);
        QCOMPARE(a->text(), QStringLiteral("3"));
        QCOMPARE(b->text(), QStringLiteral("97"));
    }

    void controlArraysAndContainersNameTheKey() {
        QWidget main;
        main.setObjectName(QStringLiteral("PropertiesForm"));
        auto* frame = Make<QFrame>(&main, "Frame1");
        auto* check0 = Make<QCheckBox>(frame, "Check1", 0);
        auto* check1 = Make<QCheckBox>(frame, "Check1", 1);
        check1->setChecked(true);
        QCOMPARE(ControlKey(check1), QStringLiteral("Check1(1)"));
        // check0 is saved without its frame and check1 with it, giving keys with and without
        // "Frame1." for one array.
        QVERIFY(SaveFormControls(check0, nullptr, false, file));
        QVERIFY(SaveFormControls(check1, frame, false, file));
        QCOMPARE(Contents(), QByteArray("[PropertiesForm][Check1(0)]=0\r\n"
                                        "[PropertiesForm][Frame1.Check1(1)]=1\r\n"));
        check1->setChecked(false);
        // Loading passes the same container as saving, so it builds the same key.
        LoadFormControls(check1, frame, false, file);
        QVERIFY(check1->isChecked());
    }

    void eachKindRoundTrips() {
        QWidget form;
        form.setObjectName(QStringLiteral("Form1"));
        auto* slider = Make<QSlider>(&form, "Slider1");
        slider->setRange(0, 200);
        slider->setValue(150);
        auto* grey = Make<QCheckBox>(&form, "Check2");
        grey->setCheckState(Qt::PartiallyChecked);
        auto* option = Make<QRadioButton>(&form, "OptionRot", 2);
        option->setChecked(true);
        auto* edit = Make<QLineEdit>(&form, "Text1");
        edit->setText(QStringLiteral("a=b"));
        auto* list = Make<QListWidget>(&form, "List1");
        list->addItems({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")});
        list->setCurrentRow(2);
        const QList<QWidget*> controls = {slider, grey, option, edit, list};
        for (QWidget* c : controls)
            QVERIFY(SaveFormControls(c, nullptr, false, file));
        // "a=b" is stored as is; reading takes everything after the key's '=', so the value's own
        // '=' survives.
        QCOMPARE(Contents(), QByteArray("[Form1][Slider1]=150\r\n[Form1][Check2]=2\r\n"
                                        "[Form1][OptionRot(2)]=1\r\n[Form1][Text1]=a=b\r\n"
                                        "[Form1][List1]=2\r\n"));

        slider->setValue(0);
        grey->setCheckState(Qt::Unchecked);
        // A checked auto-exclusive radio button cannot be unchecked by setChecked(false), so
        // exclusivity is turned off first.
        option->setAutoExclusive(false);
        option->setChecked(false);
        edit->clear();
        list->setCurrentRow(0);
        for (QWidget* c : controls)
            LoadFormControls(c, nullptr, false, file);
        QCOMPARE(slider->value(), 150);
        QCOMPARE(grey->checkState(), Qt::PartiallyChecked);
        QVERIFY(option->isChecked());
        QCOMPARE(edit->text(), QStringLiteral("a=b"));
        QCOMPARE(list->currentRow(), 2);
    }

    void valuesTheControlCannotTakeLeaveItAlone() {
        QWidget form;
        form.setObjectName(QStringLiteral("Form1"));
        auto* slider = Make<QSlider>(&form, "Slider1");
        slider->setRange(0, 100);
        slider->setValue(40);
        auto* check = Make<QCheckBox>(&form, "Check1");
        check->setChecked(true);
        auto* combo = Make<QComboBox>(&form, "Combo1");
        combo->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        combo->setCurrentIndex(1);
        const std::pair<QWidget*, const char*> stored[] = {
            {slider, "500"}, {check, "5"}, {combo, "7"}};
        for (const auto& [control, value] : stored) {
            QVERIFY(file.WriteSetting(QStringLiteral("Form1"), control->objectName(),
                                      QString::fromLatin1(value)));
            LoadFormControls(control, nullptr, false, file);
        }
        QCOMPARE(slider->value(), 40);
        QVERIFY(check->isChecked());
        QCOMPARE(combo->currentIndex(), 1);
    }
};

QTEST_MAIN(FormControlsTest)
#include "FormControlsTest.moc"
