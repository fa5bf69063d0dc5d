/*
 * Turns the calls a component receives into strings that a test can compare as one ordered list.
 * The hooks and operations go through Note, which puts the label in front and appends to the
 * static journal, so calls on several recorders land in one sequence.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/TypeBuilder.h"

namespace engine::testing {

// Writes every life-cycle call it receives, "name.Hook", into a shared journal.
class Recorder : public Component {
 public:
  // Not owned: it must be set back to null before the vector it points to dies.
  static inline std::vector<std::string>* journal = nullptr;
  std::string label = "rec";
  int updates = 0;
  int pings = 0;

  static void Describe(TypeBuilder<Recorder>& t) {
    t.Field("label", &Recorder::label).Op("Ping", &Recorder::Ping).Op("Say", &Recorder::Say);
  }
  void Ping() {
    ++pings;
    Note("Ping");
  }
  void Say(const std::string& s) { Note("Say:" + s); }

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    ++updates;
    Note("Update");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

  void Note(const std::string& what) {
    // Without a journal the entry is dropped, while updates and pings still count.
    if (journal) journal->push_back(label + "." + what);
  }
};

inline void RegisterRecorder() { RegisterType<Recorder>("Recorder"); }

}  // namespace engine::testing
