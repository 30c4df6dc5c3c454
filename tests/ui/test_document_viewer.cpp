// The help page and the log reach the user whether or not the desktop can open them: through
// xdg-open when it works, else in the built-in read-only viewer.
#include "ui/DocumentViewer.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

using namespace skedo;

class TestDocumentViewer : public QObject {
    Q_OBJECT

    QByteArray pathBefore_;

    static DocumentViewer* shownViewer()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* viewer = qobject_cast<DocumentViewer*>(w); viewer && viewer->isVisible())
                return viewer;
        return nullptr;
    }

    static void writeScript(const QString& path, const QByteArray& body)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n" + body);
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

private Q_SLOTS:
    void initTestCase() { pathBefore_ = qgetenv("PATH"); }
    void cleanup()
    {
        qputenv("PATH", pathBefore_);
        for (QWidget* w : QApplication::topLevelWidgets())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void fallsBackToTheViewer_data()
    {
        QTest::addColumn<QByteArray>("opener"); // empty: no xdg-open on PATH
        QTest::addColumn<bool>("viewerExpected");
        QTest::newRow("no opener") << QByteArray() << true;
        QTest::newRow("opener finds no application") << QByteArray("exit 3\n") << true;
        QTest::newRow("opener shows the file") << QByteArray("echo \"$1\" > \"${0%/*}/opened\"\n") << false;
    }
    void fallsBackToTheViewer()
    {
        QFETCH(QByteArray, opener);
        QFETCH(bool, viewerExpected);
        QTemporaryDir bin;
        if (!opener.isEmpty())
            writeScript(bin.filePath(QStringLiteral("xdg-open")), opener);
        qputenv("PATH", QFile::encodeName(bin.path()));

        const QString page = QFINDTESTDATA("../../docs/help/index.html");
        QVERIFY(!page.isEmpty());
        openDocument(page);
        if (viewerExpected) {
            QTRY_VERIFY(shownViewer());
            QVERIFY(shownViewer()->text()->toPlainText().contains(QStringLiteral("Skedo Help")));
            QVERIFY(shownViewer()->text()->isReadOnly());
        } else {
            QTRY_VERIFY(QFile::exists(bin.filePath(QStringLiteral("opened"))));
            QFile opened(bin.filePath(QStringLiteral("opened")));
            QVERIFY(opened.open(QIODevice::ReadOnly));
            QCOMPARE(opened.readAll().trimmed(), QFile::encodeName(page));
            QTest::qWait(100);
            QVERIFY(!shownViewer());
        }
    }

    void showsTheLogAsPlainTextAtItsEnd()
    {
        QTemporaryDir data;
        const QString log = data.filePath(QStringLiteral("sktab.log"));
        QFile f(log);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("3/10/2026 9:00:00 AM - <b>Began</b> task 1 /bin/true.\r\n");
        f.close();
        qputenv("PATH", QFile::encodeName(data.path()));
        openDocument(log);
        QTRY_VERIFY(shownViewer());
        // Markup in a log line is text, not formatting.
        QVERIFY(shownViewer()->text()->toPlainText().contains(QStringLiteral("<b>Began</b> task 1")));
        QVERIFY(shownViewer()->text()->textCursor().atEnd());
    }
};

QTEST_MAIN(TestDocumentViewer)
#include "test_document_viewer.moc"
