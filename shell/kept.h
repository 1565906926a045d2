// Values that outlast the scene's code. Under quorvane-live every save
// builds the scene anew and its own globals start again from their first
// values; a value asked for here lives in the viewer, under its name, and
// keeps what the scene last stored in it across those reloads. In a program
// run as usual it is simply a value that lasts as long as the program.
#pragma once

#include <quorvane/geom/values.h>

namespace quorvane {

// The value kept under name for this type, made from initial the first time
// it is asked for; every later call, in any build, gives the same one (a
// name asked for with another type is another value). The reference stays
// good for the whole program: keep it, as in
//   int& score = kept("score", 0);
int& kept(const char* name, int initial);
float& kept(const char* name, float initial);
double& kept(const char* name, double initial);
bool& kept(const char* name, bool initial);
Point3& kept(const char* name, Point3 initial);
Color3& kept(const char* name, Color3 initial);

}  // namespace quorvane
