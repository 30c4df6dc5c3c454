// Whether the computer is on AC power and whether the network is up, as the system bus tells them.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QDBusServiceWatcher;

namespace skedo {

// Reads UPower's OnBattery and NetworkManager's Connectivity and State over the system bus
// (DBUS_SYSTEM_BUS_ADDRESS when set) and follows their PropertiesChanged signals and the services
// coming and going; it never asks again on its own. Every call is asynchronous: until the first
// answer a reading is Pending.
class PowerNetworkWatch final : public QObject {
    Q_OBJECT
public:
    enum class Reading { Pending, Met, Unmet, NoService };

    // Made on the first call, listening from then on.
    static PowerNetworkWatch& instance();

    Reading acPower() const { return ac_; }
    Reading network() const { return network_; }

    // The network reading of NetworkManager's values: full connectivity, or a global connection
    // where connectivity is not checked (unknown).
    static bool networkUp(uint connectivity, uint state);

Q_SIGNALS:
    // A reading changed.
    void changed();

private Q_SLOTS:
    void upowerProperties(const QString& interfaceName, const QVariantMap& changedValues,
                          const QStringList& invalidated);
    void networkProperties(const QString& interfaceName, const QVariantMap& changedValues,
                           const QStringList& invalidated);

private:
    explicit PowerNetworkWatch(QObject* parent = nullptr);
    void readUpower();
    void readNetworkManager();
    void setAc(Reading reading);
    void setNetwork(Reading reading);
    void applyNetwork(const QVariantMap& values);

    Reading ac_ = Reading::Pending;
    Reading network_ = Reading::Pending;
    uint connectivity_ = 0;
    uint state_ = 0;
    QDBusServiceWatcher* services_ = nullptr;
};

} // namespace skedo
