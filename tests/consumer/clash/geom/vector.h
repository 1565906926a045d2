// The scene repository's own vector header, named as the library's once was.
#pragma once

struct SceneVector {
    float x, y;
};

inline SceneVector makeSceneVector(float x, float y) { return SceneVector{x, y}; }
