#pragma once
// What a component header needs to declare its fields and actions: the type builder's name.
// The .cpp that defines Describe includes "engine/data/registry.h".

namespace engine {

template <class T>
class TypeBuilder;
template <class T>
class RecordBuilder;

}  // namespace engine
