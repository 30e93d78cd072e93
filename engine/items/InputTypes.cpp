#include "InputTypes.h"

#include <QtQml>

void registerInputTypes(const char* uri) {
    (void)uri;
}
