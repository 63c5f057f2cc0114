#pragma once
// The display facts of the engine's display adapter from Qt's primary
// screen: its name and maker as the device, its size and depth as the
// desktop mode and the only mode offered (Qt lists no other modes).
namespace polyra {

class vcTDisplayAdapter;

void vcQueryDisplayAdapter(vcTDisplayAdapter& Adapter);

}  // namespace polyra
