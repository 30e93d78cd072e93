/*
 * Moves the by-value text into a member that stays constant afterwards.
 */
#include "JsonTextHandle.h"

#include <utility>

JsonTextHandle::JsonTextHandle(QString text, QObject* parent) : QObject(parent), m_text(std::move(text)) {}
