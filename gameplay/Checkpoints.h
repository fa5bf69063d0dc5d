#pragma once
#include "platform/core/TypeBuilder.h"

// One checkpoint of the level's chain. `cp` is the chain: its children are the checkpoints in
// the order they are to be passed, each carrying a Checkpoints with a trigger collider and the
// same `cp`, only child 0 active at the start. Anything entering the active checkpoint passes
// it: the checkpoint goes, the next one opens, and passing the last completes the level. The
// chain's progress is the controller's cp_count.
class Checkpoints : public engine::Component {
 public:
  engine::ObjectRef cp;

  static void Describe(engine::TypeBuilder<Checkpoints>& t);
  void OnTriggerEnter(engine::Collider& other) override;
};
