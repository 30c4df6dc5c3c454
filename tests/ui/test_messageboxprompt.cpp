// The window prompt: captions, icons, button sets and answers of real message and input boxes.
#include "ui/MessageBoxPrompt.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

using namespace skedo;

namespace {

// Runs action on the first modal widget that appears, from inside its exec().
void whenModalShown(std::function<void(QWidget*)> action)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            action(w);
        }
    });
    timer->start();
}

} // namespace

class TestMessageBoxPrompt : public QObject {
    Q_OBJECT

private slots:
    void askShowsCaptionIconButtonsAndReturnsClick_data()
    {
        QTest::addColumn<PromptIcon>("icon");
        QTest::addColumn<PromptButtons>("buttons");
        QTest::addColumn<int>("click"); // QMessageBox::StandardButton
        QTest::addColumn<int>("expectedIcon");
        QTest::addColumn<int>("expectedButtons");
        QTest::addColumn<PromptAnswer>("answer");
        QTest::newRow("exclamation ok") << PromptIcon::Exclamation << PromptButtons::Ok << int(QMessageBox::Ok)
                                        << int(QMessageBox::Warning) << int(QMessageBox::Ok) << PromptAnswer::Ok;
        QTest::newRow("question no") << PromptIcon::Question << PromptButtons::YesNo << int(QMessageBox::No)
                                     << int(QMessageBox::Question) << int(QMessageBox::Yes | QMessageBox::No)
                                     << PromptAnswer::No;
        QTest::newRow("critical cancel") << PromptIcon::Critical << PromptButtons::YesNoCancel
                                         << int(QMessageBox::Cancel) << int(QMessageBox::Critical)
                                         << int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)
                                         << PromptAnswer::Cancel;
        QTest::newRow("information retry")
            << PromptIcon::Information << PromptButtons::RetryCancel << int(QMessageBox::Retry)
            << int(QMessageBox::Information) << int(QMessageBox::Retry | QMessageBox::Cancel) << PromptAnswer::Retry;
        QTest::newRow("none ignore") << PromptIcon::None << PromptButtons::AbortRetryIgnore << int(QMessageBox::Ignore)
                                     << int(QMessageBox::NoIcon)
                                     << int(QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore)
                                     << PromptAnswer::Ignore;
    }

    void askShowsCaptionIconButtonsAndReturnsClick()
    {
        QFETCH(PromptIcon, icon);
        QFETCH(PromptButtons, buttons);
        QFETCH(int, click);
        QFETCH(int, expectedIcon);
        QFETCH(int, expectedButtons);
        QFETCH(PromptAnswer, answer);

        QString caption, text;
        int shownIcon = -1, shownButtons = -1;
        whenModalShown([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            QVERIFY(box);
            caption = box->windowTitle();
            text = box->text();
            shownIcon = box->icon();
            shownButtons = int(box->standardButtons());
            box->button(QMessageBox::StandardButton(click))->click();
        });
        MessageBoxPrompt p;
        QCOMPARE(p.ask(icon, buttons, QStringLiteral("Invalid Server Name"), QStringLiteral("Some text.")), answer);
        QCOMPARE(caption, QStringLiteral("Invalid Server Name"));
        QCOMPARE(text, QStringLiteral("Some text."));
        QCOMPARE(shownIcon, expectedIcon);
        QCOMPARE(shownButtons, expectedButtons);
    }

    void enterTakesTheFirstButtonEscapeTakesCancel()
    {
        MessageBoxPrompt p;
        whenModalShown([](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); });
        QCOMPARE(p.ask(PromptIcon::Question, PromptButtons::YesNo, kProgramTitle, QStringLiteral("?")),
                 PromptAnswer::Yes);
        whenModalShown([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
        QCOMPARE(p.ask(PromptIcon::Question, PromptButtons::OkCancel, kProgramTitle, QStringLiteral("?")),
                 PromptAnswer::Cancel);
    }

    void inputReturnsTextOrNothingOnCancel()
    {
        MessageBoxPrompt p;
        QString caption, label;
        whenModalShown([&](QWidget* w) {
            auto* dialog = qobject_cast<QInputDialog*>(w);
            QVERIFY(dialog);
            caption = dialog->windowTitle();
            label = dialog->labelText();
            dialog->setTextValue(QStringLiteral(" someone@example.org "));
            dialog->accept();
        });
        QCOMPARE(p.input(QStringLiteral("Email Address"), QStringLiteral("Address:"), QString()),
                 std::optional<QString>(QStringLiteral(" someone@example.org ")));
        QCOMPARE(caption, QStringLiteral("Email Address"));
        QCOMPARE(label, QStringLiteral("Address:"));

        whenModalShown([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
        QCOMPARE(p.input(QStringLiteral("Email Address"), QStringLiteral("Address:"), QStringLiteral("x")),
                 std::nullopt);
    }

    void installedPromptIsTheOneUsed()
    {
        installMessageBoxPrompt();
        QVERIFY(dynamic_cast<MessageBoxPrompt*>(&prompt()));
        setPrompt(nullptr);
    }

    void pipeFiltersBecomeQtFilters()
    {
        QCOMPARE(qtFileFilter(QStringLiteral("Programs|*.sh;*.py|All files|*")),
                 QStringLiteral("Programs (*.sh *.py);;All files (*)"));
        QCOMPARE(qtFileFilter(QStringLiteral("Text (*.txt)")), QStringLiteral("Text (*.txt)"));
    }
};

QTEST_MAIN(TestMessageBoxPrompt)
#include "test_messageboxprompt.moc"
