#pragma once

#include <optional>

#include "base/json_util.h"
#include "table/table_types.h"

namespace tallowick {

// JSON forms of the table's shapes, with the key names the stored files use. Dictionaries keyed
// by seat id are written with text keys ("0", "1", …) and read back from them.
void to_json(Json& out, const Seat& seat);
void to_json(Json& out, const Legal& legal);
void to_json(Json& out, const Event& event);
void to_json(Json& out, const EventList& events);
void to_json(Json& out, const Pot& pot);
void to_json(Json& out, const HandResult& result);
void to_json(Json& out, const View& view);
void to_json(Json& out, const TableRecord& record);

// An empty result is written as an empty object.
Json result_json(const std::optional<HandResult>& result);

// Readers for stored shapes. Every number passes the integer test; anything missing, mistyped
// or out of range gives nothing.
std::optional<Event> event_from_json(const Json& in);
std::optional<HandResult> result_from_json(const Json& in);

} // namespace tallowick
