#pragma once
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

// What the ad unit classes share about their alternates: the units made at run time, one per
// entry of a main unit's `Alternates`, and the guard on requests made before they exist.
namespace alternates {

// One fallback entry of a main unit's `Alternates`, as the interstitial, rewarded-interstitial and
// app-open classes nest it (`AlternateClass`); `DefaultId` is the class's default entry name.
template <class Unit, const char* DefaultId>
struct Entry {
  std::string ID = DefaultId;
  std::string AdUnitID = "Undefined";
  engine::Ref<Unit> instence;
  bool Loaded = false;  // status only: no decision reads it

  static void Describe(engine::FieldsBuilder<Entry>& b) {
    b.Field("ID", &Entry::ID)
        .Field("AdUnitID", &Entry::AdUnitID)
        .Field("instence", &Entry::instence)
        .Field("Loaded", &Entry::Loaded);
  }
};

// How one unit class makes its alternates.
template <class Unit>
struct MakeOptions {
  // The alternate of entry k (from 1) is named "{ID}{infix}{k}".
  const char* infix;
  // The alternate's events that report a load and a failure to the main unit.
  engine::Event Unit::*loaded;
  engine::Event Unit::*failed;
  // The entry's loaded flag, cleared as the alternate is made.
  bool Unit::AlternateClass::*entryLoaded;
  // Whether an older object and unit of the same name are destroyed and dropped first.
  bool replaceOld;
};

// Makes one alternate unit per entry of `main.Alternates`, each on its own object under
// `managerObject`, and appends it to the manager's `list`. `fill(entry, unit)` sets what the
// class adds to the shared fields before the entry takes the unit.
template <class Unit, class Fill>
void MakeUnits(Unit& main, engine::GameObject& managerObject, std::vector<engine::Ref<Unit>>& list,
               const MakeOptions<Unit>& options, Fill&& fill) {
  engine::Ref<Unit> self(&main);
  for (size_t k = 1; k <= main.Alternates.size(); ++k) {
    typename Unit::AlternateClass& entry = main.Alternates[k - 1];
    std::string name = main.ID + options.infix + std::to_string(k);
    if (options.replaceOld) {
      if (engine::GameObject* old = managerObject.FindChild(name)) engine::Destroy(old);
      std::erase_if(list, [&name](const engine::Ref<Unit>& unit) { return unit && unit->ID == name; });
    }
    engine::GameObject* object = engine::GameObject::Create(name);
    Unit* unit = object->AddComponent<Unit>();
    unit->ID = name;
    unit->AdUnitID = entry.AdUnitID;
    unit->isAlternate = true;
    unit->MultipleAlternates = false;
    entry.ID = name;
    entry.*options.entryLoaded = false;
    fill(entry, *unit);
    entry.instence = unit;
    (unit->*options.failed).AddListener([self] {
      if (self) self->OnAlternateFailed();
    });
    (unit->*options.loaded).AddListener([self] {
      if (self) self->OnAlternateLoaded();
    });
    object->SetParent(&managerObject);
    list.push_back(unit);
  }
}

template <class Unit>
void MakeUnits(Unit& main, engine::GameObject& managerObject, std::vector<engine::Ref<Unit>>& list,
               const MakeOptions<Unit>& options) {
  MakeUnits(main, managerObject, list, options, [](typename Unit::AlternateClass&, Unit&) {});
}

// A request for an alternate made before the units exist is kept, once their making has
// begun, and run when they do.
class RequestGate {
 public:
  // True when the request can go now; otherwise it is kept if `making` and dropped if not.
  bool Admit(bool making) {
    if (ready_) return true;
    if (making) pending_ = true;
    return false;
  }
  // The units exist. True when a request was kept meanwhile, to be run now.
  bool Open() {
    ready_ = true;
    return std::exchange(pending_, false);
  }

 private:
  bool ready_ = false;
  bool pending_ = false;
};

template <class Entry>
bool InRange(const std::vector<Entry>& entries, int index) {
  return index >= 0 && index < static_cast<int>(entries.size());
}

// The unit of the current entry, the index first brought back to 0 when out of range. Null
// when that unit is gone. `entries` must not be empty.
template <class Entry>
auto* CurrentUnit(std::vector<Entry>& entries, int& current) {
  if (!InRange(entries, current)) current = 0;
  return entries[current].instence.Get();
}

// Sets the loaded flag of the current entry, when the index is in range.
template <class Entry>
void MarkCurrent(std::vector<Entry>& entries, int current, bool Entry::*loaded, bool value) {
  if (InRange(entries, current)) entries[current].*loaded = value;
}

}  // namespace alternates
