/*
 * Gives each object a growing id and a shared handle that the destructor nulls.
 */
#include "platform/scene/Object.h"

namespace sf {
namespace {
uint64_t g_nextId = 1;
}

Object::Object() : _id(g_nextId++), _handle(std::make_shared<ObjectHandle>()) { _handle->ptr = this; }

Object::~Object() { _handle->ptr = nullptr; }

}  // namespace sf
