#pragma once
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene: its name and its root objects in order. The engine owns scenes;
// the one named "DontDestroyOnLoad" holds the objects that survive scene loads.
class Scene {
 public:
  const std::string& name() const { return name_; }
  const std::vector<GameObject*>& roots() const { return roots_; }
  bool persistent() const { return persistent_; }

 private:
  friend class Engine;
  friend class GameObject;
  std::string name_;
  std::vector<GameObject*> roots_;
  bool persistent_ = false;
  bool unloading_ = false;  // its objects are going: a destroy handler cannot remove it again
};

}  // namespace engine
