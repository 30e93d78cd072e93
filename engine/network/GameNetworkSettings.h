#pragma once

#include <QObject>
#include <QVariant>

// Where the game network's settings come from: the game's configuration (its "gameNetwork" entry,
// read by the QML client through the system object), overridden per launch by the environment:
// LUMO_GAMENETWORK_GAME_ID, LUMO_GAMENETWORK_SECRET and LUMO_GAMENETWORK_URL. Neither source is ever
// written to the log. In QML the single instance is the `GameNetworkSettings` singleton.
class GameNetworkSettings : public QObject {
    Q_OBJECT

public:
    explicit GameNetworkSettings(QObject* parent = nullptr);

    // key is "gameId", "secret" or "hostingUrl". The environment's value when set (a number for
    // "gameId"), else configured.
    Q_INVOKABLE QVariant value(const QString& key, const QVariant& configured) const;
    // A random identifier of 128 bits from the system's cryptographic source, as 32 hex digits.
    Q_INVOKABLE QString randomId() const;
};
