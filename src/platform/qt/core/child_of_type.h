#pragma once
// Helper objects of the runtime's own (event filters) carry no meta-object: they are found among
// their widget's children by their C++ type.

#include "qt_side.h"

#include <QObject>

namespace rt {

// The first child of `parent` of class T, or null.
template <class T>
T* childOfType(const QObject* parent) {
  for (QObject* child : parent->children())
    if (auto* typed = dynamic_cast<T*>(child))
      return typed;
  return nullptr;
}

}  // namespace rt
