/*
 * Maps a settings key to its environment variable and prefers that variable's value to the
 * configured one, and makes random identifiers.
 */
#include "GameNetworkSettings.h"

#include <QRandomGenerator>

GameNetworkSettings::GameNetworkSettings(QObject* parent) : QObject(parent) {}

QVariant GameNetworkSettings::value(const QString& key, const QVariant& configured) const {
    const char* variable = nullptr;
    if (key == QLatin1String("gameId"))
        variable = "LUMO_GAMENETWORK_GAME_ID";
    else if (key == QLatin1String("secret"))
        variable = "LUMO_GAMENETWORK_SECRET";
    else if (key == QLatin1String("hostingUrl"))
        variable = "LUMO_GAMENETWORK_URL";
    // An unknown key gets the configured value back. A variable that is set but empty still
    // overrides the two text settings.
    if (!variable || !qEnvironmentVariableIsSet(variable))
        return configured;
    const QString text = qEnvironmentVariable(variable);
    if (key == QLatin1String("gameId")) {
        bool ok = false;
        const int id = text.toInt(&ok);
        // Text that is not a whole number, such as "12a", falls back to the configured id.
        return ok ? QVariant(id) : configured;
    }
    return text;
}

QString GameNetworkSettings::randomId() const {
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char*>(words), sizeof(words)).toHex();
}
