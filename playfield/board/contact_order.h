#pragma once
// Brick contacts of one cast, shared by the motion step and the aim preview: reading and
// writing a contact of the record, and ordering bricks met at nearly the same moment.
#include <string>
#include <vector>

#include "platform/physics/cast_hit.h"
#include "playfield/board/board_hit.h"
#include "playfield/board/combine_cast.h"

// One brick contact: the hit, the brick object's world position and name, and its Brick.
struct BrickContact {
  zv::CastHit info;
  zv::Vec3 pos;
  std::string name;
  Brick* brick = nullptr;
};

BrickContact ContactOfHit(const zv::CastHit& hit);
// Contact 1, 2 or 3 of the record.
BrickContact GetContact(const CombineCast& record, int i);
void PutContact(CombineCast& record, int i, BrickContact contact);

// The place in the hit list of a contact's hit (same distance, name and place), or -1.
int FindContactPlace(const std::vector<zv::CastHit>& hits, const BrickContact& contact,
                     float same_place_sq);

// One brick hit taken into the record that holds m contacts: the first becomes contact 1, the
// next contact 2 (only when `takes_second` says so), a third only when the cast has exactly
// three hits, and a fourth clears contacts 2 and 3. Returns the new count.
int TakeBrickContact(CombineCast& record, int m, const zv::CastHit& hit, size_t hit_count,
                     bool takes_second = true);

// The motion step's gathering: every hit tagged "Brick" in order becomes the next contact; a
// third is taken only when the cast has exactly three hits; a fourth clears contacts 2 and 3.
// Returns how many contacts the record holds (0 to 3).
int GatherBrickContacts(const std::vector<zv::CastHit>& hits, CombineCast& record);

// With two or three contacts met within 0.005 of travel, the one whose brick centre is nearest
// contact 1's centroid becomes contact 1 (three are sorted by that distance); the hit list
// trades places the same way. When a contact's hit is not in the list, nothing changes.
void OrderSimultaneousContacts(std::vector<zv::CastHit>& hits, CombineCast& record, int m,
                               float same_place_sq = kSamePlaceSq);
