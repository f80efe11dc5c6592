#pragma once

#include <QObject>

// object with its component name, for building windows in one expression:
// Label1 = Named(new QLabel(...), "Label1").
template <typename Object> Object* Named(Object* object, const char* name) {
    object->setObjectName(QString::fromLatin1(name));
    return object;
}
