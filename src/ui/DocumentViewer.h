// A small read-only window for the help page or the log, used when the desktop has no opener for it.
#pragma once

#include <QDialog>

class QTextBrowser;

namespace skedo {

class DocumentViewer final : public QDialog {
    Q_OBJECT
public:
    explicit DocumentViewer(const QString& path, QWidget* parent = nullptr);
    QTextBrowser* text() const { return text_; }

private:
    QTextBrowser* text_ = nullptr;
};

// Opens the file with the desktop's opener (xdg-open); when none exists, or it reports a failure,
// the file is shown in a DocumentViewer instead. Never waits for the opener.
void openDocument(const QString& path);

} // namespace skedo
