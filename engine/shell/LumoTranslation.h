#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTranslator>

class QQmlEngine;

// The QML context property "translation": loads the translation catalogue of the chosen language
// from "qml/translations" (beside the executable, else in the resources) and remembers the choice in
// the application's QSettings under "currentLanguage". GUI thread only.
//
// Catalogue lookup per language name ("de_AT" style): "de_AT.qm", then "de.qm"; a language without
// catalogue falls back to "en_EN". After every selection the QML engine re-evaluates its qsTr()
// bindings and languageChanged() is emitted.
//
// Ownership: the translator is installed into the application for the lifetime of this object; the
// engine is not owned and may be null.
class LumoTranslation : public QObject {
    Q_OBJECT
    // Always empty; its change signal follows every selection, so that a binding such as
    // qsTr("Play") + translation.language is evaluated again.
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)
    Q_PROPERTY(QString activeLanguage READ activeLanguage NOTIFY activeLanguageChanged)
    Q_PROPERTY(QString systemLanguage READ systemLanguage NOTIFY systemLanguageChanged)
    // true: the stored choice is removed and each start follows the system language.
    Q_PROPERTY(bool useSystemLanguage READ useSystemLanguage WRITE setUseSystemLanguage NOTIFY
                   useSystemLanguageChanged)
public:
    LumoTranslation(QQmlEngine* engine, QObject* parent);
    ~LumoTranslation() override;

    Q_INVOKABLE void selectLanguage(const QString& languageFile);
    QString language() const { return QString(); }
    QString activeLanguage() const { return m_activeLanguage; }
    QString systemLanguage() const { return m_systemLanguage; }
    bool useSystemLanguage() const { return m_useSystemLanguage; }
    void setUseSystemLanguage(bool useSystemLanguage);
    Q_INVOKABLE void storeActiveLanguage();

signals:
    void languageChanged();
    void activeLanguageChanged();
    void systemLanguageChanged();
    void useSystemLanguageChanged();

private:
    bool load(const QString& languageFile, const QString& folder);

    QPointer<QQmlEngine> m_engine;
    QTranslator m_translator;
    QString m_activeLanguage;
    QString m_systemLanguage;
    bool m_useSystemLanguage = false;
};
