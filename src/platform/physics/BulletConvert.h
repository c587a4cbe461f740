/*
 * Copies vectors, quaternions and poses between the two maths libraries component by component,
 * casting to float on the way back because btScalar may be double.
 */
#pragma once
// Conversions between GLM and Bullet types; internal to physics.

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sf {

inline btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(float(v.x()), float(v.y()), float(v.z())); }
inline btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
// GLM's constructor takes w first, Bullet's takes it last.
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(float(q.w()), float(q.x()), float(q.y()), float(q.z())); }
inline btTransform ToBt(const glm::quat& q, const glm::vec3& p) { return btTransform(ToBt(q), ToBt(p)); }

}  // namespace sf
