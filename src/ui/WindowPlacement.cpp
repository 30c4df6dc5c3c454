// The placement filter: restores on creation, saves on hide and close, never larger than the screen.
#include "ui/WindowPlacement.h"

#include "core/Settings.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace skedo {
namespace {

QString settingsKey(const QString& key)
{
    return QStringLiteral("Windows/") + key + QStringLiteral("/geometry");
}

class PlacementKeeper final : public QObject {
public:
    PlacementKeeper(QWidget* window, QString key) : QObject(window), window_(window), key_(std::move(key))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && (event->type() == QEvent::Hide || event->type() == QEvent::Close) &&
            !window_->isMinimized())
            settings::open()->setValue(settingsKey(key_), window_->saveGeometry());
        return false;
    }

private:
    QWidget* window_;
    QString key_;
};

// The free area of the screen the window will open on (the primary one before it is shown).
QRect freeArea(const QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1280, 720);
}

} // namespace

void placeWindow(QWidget* window, const QString& key, QSize preferred)
{
    const QByteArray saved = settings::open()->value(settingsKey(key)).toByteArray();
    const QRect area = freeArea(window);
    if (saved.isEmpty() || !window->restoreGeometry(saved) || !area.intersects(window->geometry())) {
        // Room for the frame and title bar that the window manager adds.
        const QSize room = area.size() - QSize(16, 72);
        window->resize(preferred.boundedTo(room).expandedTo(window->minimumSizeHint().boundedTo(room)));
    }
    new PlacementKeeper(window, key);
}

} // namespace skedo
