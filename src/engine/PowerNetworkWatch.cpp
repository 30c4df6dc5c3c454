// The system bus readings of AC power and the network, followed through their change signals.
#include "engine/PowerNetworkWatch.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace skedo {
namespace {

const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kUpower = QStringLiteral("org.freedesktop.UPower");
const QString kUpowerPath = QStringLiteral("/org/freedesktop/UPower");
const QString kNetwork = QStringLiteral("org.freedesktop.NetworkManager");
const QString kNetworkPath = QStringLiteral("/org/freedesktop/NetworkManager");

constexpr uint kConnectivityUnknown = 0;
constexpr uint kConnectivityFull = 4;
constexpr uint kStateConnectedGlobal = 70;

// GetAll of one interface; `done` gets the values, or nullopt when the service did not answer.
template <typename Done> void getAll(QObject* context, const QString& service, const QString& path, Done done)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, kProperties, QStringLiteral("GetAll"));
    call << service; // both services name their main interface as the service
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::systemBus().asyncCall(call), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context, [watcher, done] {
        const QDBusPendingReply<QVariantMap> reply = *watcher;
        watcher->deleteLater();
        if (reply.isError())
            done(std::optional<QVariantMap>());
        else
            done(std::optional<QVariantMap>(reply.value()));
    });
}

} // namespace

PowerNetworkWatch& PowerNetworkWatch::instance()
{
    static PowerNetworkWatch* watch = new PowerNetworkWatch();
    return *watch;
}

bool PowerNetworkWatch::networkUp(uint connectivity, uint state)
{
    if (connectivity != kConnectivityUnknown)
        return connectivity == kConnectivityFull;
    return state == kStateConnectedGlobal;
}

PowerNetworkWatch::PowerNetworkWatch(QObject* parent) : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        ac_ = Reading::NoService;
        network_ = Reading::NoService;
        return;
    }
    bus.connect(kUpower, kUpowerPath, kProperties, QStringLiteral("PropertiesChanged"), this,
                SLOT(upowerProperties(QString, QVariantMap, QStringList)));
    bus.connect(kNetwork, kNetworkPath, kProperties, QStringLiteral("PropertiesChanged"), this,
                SLOT(networkProperties(QString, QVariantMap, QStringList)));
    services_ = new QDBusServiceWatcher(this);
    services_->setConnection(bus);
    services_->setWatchMode(QDBusServiceWatcher::WatchForOwnerChange);
    services_->addWatchedService(kUpower);
    services_->addWatchedService(kNetwork);
    connect(services_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString& service, const QString&, const QString& newOwner) {
                const bool gone = newOwner.isEmpty();
                if (service == kUpower) {
                    if (gone)
                        setAc(Reading::NoService);
                    else
                        readUpower();
                } else if (service == kNetwork) {
                    if (gone)
                        setNetwork(Reading::NoService);
                    else
                        readNetworkManager();
                }
            });
    readUpower();
    readNetworkManager();
}

void PowerNetworkWatch::readUpower()
{
    getAll(this, kUpower, kUpowerPath, [this](const std::optional<QVariantMap>& values) {
        if (!values || !values->contains(QStringLiteral("OnBattery")))
            setAc(Reading::NoService);
        else
            setAc(values->value(QStringLiteral("OnBattery")).toBool() ? Reading::Unmet : Reading::Met);
    });
}

void PowerNetworkWatch::readNetworkManager()
{
    getAll(this, kNetwork, kNetworkPath, [this](const std::optional<QVariantMap>& values) {
        if (!values) {
            setNetwork(Reading::NoService);
            return;
        }
        connectivity_ = kConnectivityUnknown;
        state_ = 0;
        applyNetwork(*values);
    });
}

void PowerNetworkWatch::upowerProperties(const QString& interfaceName, const QVariantMap& changedValues,
                                         const QStringList& invalidated)
{
    if (interfaceName != kUpower)
        return;
    if (changedValues.contains(QStringLiteral("OnBattery")))
        setAc(changedValues.value(QStringLiteral("OnBattery")).toBool() ? Reading::Unmet : Reading::Met);
    else if (invalidated.contains(QStringLiteral("OnBattery")))
        readUpower();
}

void PowerNetworkWatch::networkProperties(const QString& interfaceName, const QVariantMap& changedValues,
                                          const QStringList& invalidated)
{
    if (interfaceName != kNetwork)
        return;
    if (invalidated.contains(QStringLiteral("Connectivity")) || invalidated.contains(QStringLiteral("State")))
        readNetworkManager();
    else
        applyNetwork(changedValues);
}

void PowerNetworkWatch::applyNetwork(const QVariantMap& values)
{
    if (!values.contains(QStringLiteral("Connectivity")) && !values.contains(QStringLiteral("State")))
        return;
    if (values.contains(QStringLiteral("Connectivity")))
        connectivity_ = values.value(QStringLiteral("Connectivity")).toUInt();
    if (values.contains(QStringLiteral("State")))
        state_ = values.value(QStringLiteral("State")).toUInt();
    setNetwork(networkUp(connectivity_, state_) ? Reading::Met : Reading::Unmet);
}

void PowerNetworkWatch::setAc(Reading reading)
{
    if (reading == ac_)
        return;
    ac_ = reading;
    emit changed();
}

void PowerNetworkWatch::setNetwork(Reading reading)
{
    if (reading == network_)
        return;
    network_ = reading;
    emit changed();
}

} // namespace skedo
