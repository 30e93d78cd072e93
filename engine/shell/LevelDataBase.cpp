/*
 * Holds entity data given either as a script value or as JSON text, which is parsed on the first
 * read and then cached. Both setters drop the other form, and entityData() settles the pending
 * one.
 */
#include "LevelDataBase.h"

#include "JsonTextHandle.h"

#include <QJSEngine>

LevelDataBase::LevelDataBase(QObject* parent) : QObject(parent) {}

QJSValue LevelDataBase::entityData() const {
    if (m_set && !m_pending)
        return m_value;
    // Without an engine the text stays pending for a later read.
    QJSEngine* engine = qjsEngine(this);
    if (!engine)
        return m_value;
    QJSValue value;
    if (m_pending) {
        value = engine->globalObject()
                    .property(QStringLiteral("JSON"))
                    .property(QStringLiteral("parse"))
                    .call({QJSValue(m_text)});
        m_text.clear();
        m_pending = false;
    }
    // Arrays, plain values and unset data are replaced by an empty object.
    m_value = value.isObject() && !value.isArray() ? value : engine->newObject();
    m_set = true;
    return m_value;
}

void LevelDataBase::setEntityData(const QJSValue& value) {
    m_pending = false;
    m_text.clear();
    if (m_set && m_value.strictlyEquals(value))
        return;
    m_value = value;
    m_set = true;
    emit entityDataChanged();
}

void LevelDataBase::setEntityDataText(JsonTextHandle* text) {
    m_text = text ? text->jsonText() : QString();
    m_pending = true;
    m_set = true;
    m_value = QJSValue();
    emit entityDataChanged();
}
