#pragma once

#include <QObject>
#include <QString>

// A JSON text held natively and handed between script code and native parts (QML type
// JsonTextHandle, made by native code only) without becoming a script string: a large text, such as
// the entities of a level, would count against the script heap and start its garbage collection,
// which holds the GUI thread for as long as it takes to mark every live script object. The text is
// immutable; script code that holds the handle owns it (JavaScript ownership).
class JsonTextHandle : public QObject {
    Q_OBJECT
    // Length of the text in UTF-16 units.
    Q_PROPERTY(int length READ length CONSTANT)
public:
    explicit JsonTextHandle(QString text = QString(), QObject* parent = nullptr);

    const QString& jsonText() const { return m_text; }
    int length() const { return int(m_text.size()); }
    // The text as a script string, for script code that reads it (JSON.parse).
    Q_INVOKABLE QString text() const { return m_text; }

private:
    const QString m_text;
};
