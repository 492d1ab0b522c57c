/*
 * Copies the two settings from the field reader by name.
 */
#include "playfield/units/grab_pass.h"

#include "platform/engine/field_reader.h"

void GrabPass::Deserialize(zv::FieldReader& f) {
  f.Read("Distortion", Distortion);
  f.Read("color", color);
}
