// The window speaks the user's language: Skedo's own texts and Qt's standard buttons in German
// under a German locale, the English source texts everywhere else.
#include "ui/Translations.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>
#include <QtTest>

class TestTranslations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void germanLocaleLoadsBothTranslations()
    {
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        skedo::installTranslations();
        QCOMPARE(QCoreApplication::translate("InformationSwitches", "Show the version and exit."),
                 QStringLiteral("Die Version anzeigen und beenden."));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Ja"));
        // A text nobody translated stays as written.
        QCOMPARE(QCoreApplication::translate("InformationSwitches", "no such text"), QStringLiteral("no such text"));
    }
};

QTEST_GUILESS_MAIN(TestTranslations)
#include "test_translations.moc"
