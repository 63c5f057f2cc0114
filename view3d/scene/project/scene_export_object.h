#pragma once
// What the 3D model exporters read of a scene object of the project: its
// terrain with the 3D view's texture streams and its road models with the
// stripes they carry.
#include "view3d/export/export_object.h"

namespace vialtro {

class TT3dObject;

TT3dExportObject MakeT3dExportObject(const TT3dObject& Object);

}  // namespace vialtro
