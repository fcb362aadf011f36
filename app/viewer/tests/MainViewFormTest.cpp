#include <QtTest>
class MainViewFormTest : public QObject { Q_OBJECT };
QTEST_MAIN(MainViewFormTest)
#include "MainViewFormTest.moc"
