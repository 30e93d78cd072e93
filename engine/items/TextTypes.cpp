/*
 * Makes both items creatable from QML in version 1.0 of the module.
 */
#include "TextTypes.h"

#include "TextInputItem.h"
#include "TypeWriterItem.h"

#include <QtQml>

void registerTextTypes(const char* uri) {
    qmlRegisterType<TextInputItem>(uri, 1, 0, "TextInputItem");
    qmlRegisterType<TypeWriterItem>(uri, 1, 0, "TypeWriterItem");
}
