// The help page and the log reach the user whether or not the desktop can open them: through
// xdg-open when it works, else in the built-in read-only viewer.
#include "ui/DocumentViewer.h"

#include <QApplication>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextBlock>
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

    static QString helpPage() { return QFINDTESTDATA("../../docs/help/index.html"); }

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

        const QString page = helpPage();
        QVERIFY(!page.isEmpty());
        openDocument(page);
        if (viewerExpected) {
            QTRY_VERIFY_WITH_TIMEOUT(shownViewer(), 30000);
            QVERIFY(shownViewer()->text()->toPlainText().contains(QStringLiteral("Skedo Help")));
            QVERIFY(shownViewer()->text()->isReadOnly());
        } else {
            // The opener's file exists before its line is written: wait for the line itself.
            const auto openedText = [&bin] {
                QFile opened(bin.filePath(QStringLiteral("opened")));
                return opened.open(QIODevice::ReadOnly) ? opened.readAll().trimmed() : QByteArray();
            };
            QTRY_COMPARE_WITH_TIMEOUT(openedText(), QFile::encodeName(page), 30000);
            QTest::qWait(100);
            QVERIFY(!shownViewer());
        }
    }

    // Every internal link of the help page leads somewhere: in a browser (an id or a name in the
    // page) and in the built-in viewer (an anchor of its document). The program links to a section too.
    void helpLinksHaveTargets()
    {
        const QString page = helpPage();
        QFile file(page);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        QSet<QString> ids;
        static const QRegularExpression idAttribute(QStringLiteral("\\s(?:id|name)=\"([^\"]+)\""));
        for (const QRegularExpressionMatch& m : idAttribute.globalMatch(html))
            ids.insert(m.captured(1));
        QStringList targets = {QStringLiteral("ostrel")}; // the agent prompt's address
        static const QRegularExpression internalLink(QStringLiteral("href=\"#([^\"]*)\""));
        for (const QRegularExpressionMatch& m : internalLink.globalMatch(html))
            targets.append(m.captured(1));
        QVERIFY(targets.size() > 10);

        DocumentViewer viewer(page);
        QSet<QString> anchors;
        const QTextDocument* document = viewer.text()->document();
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                for (const QString& name : it.fragment().charFormat().anchorNames())
                    anchors.insert(name);
        QStringList dead;
        for (const QString& target : std::as_const(targets))
            if (!ids.contains(target) || !anchors.contains(target))
                dead.append(QLatin1Char('#') + target);
        dead.removeDuplicates();
        QVERIFY2(dead.isEmpty(), qPrintable(QStringLiteral("links without a target: ") + dead.join(QLatin1Char(' '))));
    }

    // The viewer keeps neighbouring links apart ("Getting started", then "New Task wizard"; never
    // "Getting startedNew Task wizard"), as a browser does.
    void helpLinksStandApart()
    {
        DocumentViewer viewer(helpPage());
        QStringList runTogether;
        int links = 0;
        const QTextDocument* document = viewer.text()->document();
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            QTextFragment previous;
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                const QString href = fragment.charFormat().anchorHref();
                if (!href.isEmpty())
                    ++links;
                if (!href.isEmpty() && previous.isValid() && !previous.charFormat().anchorHref().isEmpty() &&
                    previous.charFormat().anchorHref() != href)
                    runTogether.append(previous.text() + fragment.text());
                previous = fragment;
            }
        }
        QVERIFY(links > 10);
        QVERIFY2(runTogether.isEmpty(), qPrintable(runTogether.join(QStringLiteral(" | "))));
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
        QTRY_VERIFY_WITH_TIMEOUT(shownViewer(), 30000);
        // Markup in a log line is text, not formatting.
        QVERIFY(shownViewer()->text()->toPlainText().contains(QStringLiteral("<b>Began</b> task 1")));
        QVERIFY(shownViewer()->text()->textCursor().atEnd());
    }
};

QTEST_MAIN(TestDocumentViewer)
#include "test_document_viewer.moc"
