/*
 * Turns the JSON document of a map into a MapData, stopping at the first fault with a message that
 * names the file and the field. Reader does the checked reading of single fields, and MapReader
 * walks the sections of the document with it. Both share one error string, and its being empty is
 * what lets reading go on. The order of the sections matters: named points come before the roads
 * and routes that run through them, and roads before the props that stand along them. Grids and
 * roundabouts are expanded on the way into ordinary points, roads and lots. The result is complete
 * only when the read returns true.
 */
#include "content/map_data.h"

#include <cmath>
#include <initializer_list>
#include <map>
#include <set>

#include "engine/data/assets.h"
#include "engine/data/json.h"

namespace content {

using engine::Value;

// A linear search that gives null for an unknown name. The pointer leads into nodes, so copy the
// point out before adding more nodes.
const MapPoint* MapData::FindNode(const std::string& node) const {
    for (const auto& [name, p] : nodes)
        if (name == node) return &p;
    return nullptr;
}

// Sees only the roads read so far, which is why the sections that look roads up by name come after
// those that make them.
const MapRoad* MapData::FindRoad(const std::string& road) const {
    for (const MapRoad& r : roads)
        if (r.name == road) return &r;
    return nullptr;
}

namespace {

// The position of a name here is cast straight to Surface, so the order must match that enum:
// "dirt" is index 2 and becomes Surface 2. Insert or move a name only together with its
// enumerator.
constexpr const char* kSurfaceNames[] = {"asphalt", "concrete", "dirt", "kerb", "grass",
                                         "soil",    "sand",     "pavement", "solid"};
// Indexed like the surfaces: the position is cast to LotStyle and must follow its order.
constexpr const char* kLotStyles[] = {"towers", "shops", "warehouses", "houses", "park"};
// The position is cast to PropKind, so a new kind goes in the same place in both.
constexpr const char* kPropKinds[] = {"light", "tree", "palm", "barrier", "container", "crane", "rock", "bush"};

// The array is taken by reference so that its length N comes from the type and cannot drift from
// the table. Gives -1 when no name matches; the comparison is exact, including case.
template <size_t N>
int IndexOf(const char* const (&names)[N], const std::string& name) {
    for (size_t i = 0; i < N; ++i)
        if (name == names[i]) return static_cast<int>(i);
    return -1;
}

// Joins the names with ", " for the message that tells what would have been accepted.
template <size_t N>
std::string Choices(const char* const (&names)[N]) {
    std::string s;
    for (size_t i = 0; i < N; ++i) s += (i ? ", " : "") + std::string(names[i]);
    return s;
}

// Reads one object of the document, field by field, with the field's path for messages.
// The first fault stops the reading: every later call does nothing and returns false.
class Reader {
public:
    // Keeps a reference to the caller's string, which must outlive the reader and must be empty at
    // the start: any text already in it counts as a fault and stops all reading.
    Reader(std::string file, std::string& error) : file_(std::move(file)), error_(error) {}

    bool ok() const { return error_.empty(); }
    // Keeps the first message and drops later ones, since those are often mere consequences of the
    // first. It returns false whatever happened, so callers can write "return Fail(...)".
    bool Fail(const std::string& where, const std::string& what) {
        if (ok()) error_ = file_ + ": " + where + ": " + what;
        return false;
    }

    // Every key of `v` is one of `keys` ("doc" is always allowed).
    bool Keys(const Value& v, const std::string& where, std::initializer_list<const char*> keys) {
        // Runs even after an earlier fault, because v must be known to be an object before its
        // members are walked. The result is still false then, through ok() at the end.
        if (!v.IsObject()) return Fail(where, std::string("expected an object, found ") + v.KindName());
        for (const auto& [key, value] : v.members()) {
            bool known = key == "doc";
            for (const char* k : keys) known = known || key == k;
            // Refusing unknown fields turns a misspelt optional field into an error; otherwise its
            // default would be used without a word.
            if (!known) return Fail(Join(where, key), "unknown field");
        }
        return ok();
    }

    // Both limits are included. On any fault out keeps the value it had.
    bool Number(const Value& v, const std::string& where, float& out, float lo, float hi) {
        if (!ok()) return false;
        if (!v.IsNumber()) return Fail(where, std::string("expected a number, found ") + v.KindName());
        double d = v.AsNumber();
        // The finite test is needed beside the limits because every comparison with nan is false,
        // so a nan would pass both of them.
        if (!std::isfinite(d) || d < lo || d > hi)
            return Fail(where, "expected a number from " + Show(lo) + " to " + Show(hi) + ", found " + Show(d));
        out = static_cast<float>(d);
        return true;
    }
    bool Number(const Value& parent, const std::string& where, const char* key, float& out, float lo, float hi,
                bool required = false) {
        const Value* v = parent.Find(key);
        // A missing optional field is no fault: out keeps the default the caller put there, and
        // the result only tells whether reading may go on.
        if (!v) return required ? Fail(Join(where, key), "missing") : ok();
        return Number(*v, Join(where, key), out, lo, hi);
    }
    // Reads through the float version to share its range check and messages. A float holds whole
    // numbers exactly up to 16777216, so limits passed here should stay below that; the seed goes
    // up to 1000000.
    bool Int(const Value& parent, const std::string& where, const char* key, int& out, int lo, int hi,
             bool required = false) {
        float f = static_cast<float>(out);
        if (!Number(parent, where, key, f, static_cast<float>(lo), static_cast<float>(hi), required)) return false;
        // The range has been checked by now: with limits 2 to 40, a value of 1.5 fails above as
        // out of range, while 2.5 gets this message. out is written only after both checks.
        if (const Value* v = parent.Find(key); v && !v->IsInteger()) return Fail(Join(where, key), "expected a whole number");
        out = static_cast<int>(f);
        return true;
    }
    bool Bool(const Value& parent, const std::string& where, const char* key, bool& out) {
        const Value* v = parent.Find(key);
        // Covers two cases with one return: an absent field gives true and leaves the default, an
        // earlier fault gives false.
        if (!v || !ok()) return ok();
        if (!v->IsBool()) return Fail(Join(where, key), std::string("expected true or false, found ") + v->KindName());
        out = v->AsBool();
        return true;
    }
    // Limits the length in bytes, so a name with letters outside ASCII may reach 64 sooner than
    // its character count suggests. An empty string is refused even for an optional field, which
    // lets callers take empty to mean absent.
    bool Text(const Value& parent, const std::string& where, const char* key, std::string& out, bool required = false) {
        const Value* v = parent.Find(key);
        if (!v) return required ? Fail(Join(where, key), "missing") : ok();
        if (!ok()) return false;
        if (!v->IsString() || v->AsString().empty() || v->AsString().size() > 64)
            return Fail(Join(where, key), "expected a name of 1 to 64 characters");
        out = v->AsString();
        return true;
    }
    template <size_t N>
    bool Choice(const Value& parent, const std::string& where, const char* key, const char* const (&names)[N],
                int& out) {
        // Starts empty as a mark: Text refuses an empty string, so if s is still empty after a
        // successful read the field was absent, and out keeps its default.
        std::string s;
        if (!Text(parent, where, key, s)) return false;
        if (s.empty()) return true;
        int i = IndexOf(names, s);
        if (i < 0) return Fail(Join(where, key), "'" + s + "' is not one of " + Choices(names));
        out = i;
        return true;
    }
    // A list of two numbers.
    bool Pair(const Value& v, const std::string& where, float& a, float& b, float lo, float hi) {
        if (!ok()) return false;
        if (!v.IsArray() || v.items().size() != 2) return Fail(where, "expected a list of two numbers");
        // The first number is stored before the second is checked, so after a fault a may be new
        // while b is old. Callers must look at ok() before using the two together.
        return Number(v.items()[0], where + "[0]", a, lo, hi) && Number(v.items()[1], where + "[1]", b, lo, hi);
    }
    // The map is centred on the origin, so a coordinate runs from minus half to plus half its
    // side: -500 to 500 for a size of 1000.
    bool Point(const Value& v, const std::string& where, MapPoint& p, float half) {
        return Pair(v, where, p.x, p.z, -half, half);
    }
    bool Rect(const Value& v, const std::string& where, MapRect& r, float half) {
        if (!ok()) return false;
        if (!v.IsArray() || v.items().size() != 4) return Fail(where, "expected [x0, z0, x1, z1]");
        if (!Number(v.items()[0], where + "[0]", r.x0, -half, half) ||
            !Number(v.items()[1], where + "[1]", r.z0, -half, half) ||
            !Number(v.items()[2], where + "[2]", r.x1, -half, half) ||
            !Number(v.items()[3], where + "[3]", r.z1, -half, half))
            return false;
        // The corners must come in rising order; they are not swapped here. [0, 0, 10, 0.5] fails
        // because it is only half a metre deep.
        if (r.x1 - r.x0 < 1 || r.z1 - r.z0 < 1) return Fail(where, "x1 and z1 must exceed x0 and z0 by a metre or more");
        return true;
    }
    // Null means either that the field is absent or that something failed, and only ok() tells
    // which. The pointer leads into the document and lasts no longer than it does.
    const std::vector<Value>* List(const Value& parent, const std::string& where, const char* key, size_t most) {
        const Value* v = parent.Find(key);
        if (!v || !ok()) return nullptr;
        if (!v->IsArray()) {
            Fail(Join(where, key), std::string("expected a list, found ") + v->KindName());
            return nullptr;
        }
        if (v->items().size() > most) {
            Fail(Join(where, key), "more than " + std::to_string(most) + " entries");
            return nullptr;
        }
        return &v->items();
    }

    // At the top level where is empty and no dot is put in front. Join and At nest to give paths
    // such as "roads[3].through[1]".
    static std::string Join(const std::string& where, const std::string& key) {
        return where.empty() ? key : where + "." + key;
    }
    static std::string At(const std::string& where, const char* key, size_t i) {
        return Join(where, key) + "[" + std::to_string(i) + "]";
    }

private:
    static std::string Show(double d) {
        // Infinities and nan are spelled out by hand because printf's own words for them can
        // differ between C libraries.
        if (!std::isfinite(d)) return std::isnan(d) ? "nan" : (d > 0 ? "infinity" : "-infinity");
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", d);
        return buf;
    }
    std::string file_;
    // A reference to the string given to the constructor, so a fault found here is seen by the
    // caller without copying.
    std::string& error_;
};

// Fills a MapData section by section. The methods return nothing for the most part: they leave a
// fault in r_, and Read looks there at the end.
class MapReader {
public:
    MapReader(const std::string& file, MapData& map, std::string& error) : r_(file, error), map_(map) {
        map_.file = file;
    }

    // Calls after a fault do no harm, since the reader then refuses everything; that is why most
    // results are not looked at here. The order of the calls is a rule: size before all
    // coordinates, the three sources of named points before Roads, and Roads before Props.
    bool Read(const Value& doc) {
        if (!r_.Keys(doc, "", {"name", "size", "cell", "chunk", "ground", "sky", "fog", "sun", "seed", "water",
                               "hills", "nodes", "grids", "roundabouts", "roads", "areas", "lots", "props", "routes",
                               "anchors"}))
            return false;
        r_.Text(doc, "", "name", map_.name, true);
        r_.Number(doc, "", "size", map_.size, 200, kMaxMapSize, true);
        // Must follow the size and come before the first section with coordinates, because every
        // point and rectangle is checked against it.
        half_ = map_.size / 2;
        r_.Number(doc, "", "cell", map_.cell, 2, 100);
        r_.Number(doc, "", "chunk", map_.chunk, 25, 1000);
        // A grid finer than this would make more triangles than any map needs.
        if (r_.ok() && map_.size / map_.cell > 600) r_.Fail("cell", "too fine for the map's size (at most 600 cells a side)");
        // Goes through an int because Choice works with table positions. Starting from the present
        // value keeps the default when the field is absent.
        int ground = static_cast<int>(map_.ground);
        r_.Choice(doc, "", "ground", kSurfaceNames, ground);
        map_.ground = static_cast<Surface>(ground);
        Colour(doc, "sky", map_.sky);
        Colour(doc, "fog", map_.fog);
        if (const Value* sun = doc.Find("sun")) r_.Pair(*sun, "sun", map_.sunPitch, map_.sunYaw, -360, 360);
        int seed = 1;
        r_.Int(doc, "", "seed", seed, 0, 1000000);
        map_.seed = static_cast<uint32_t>(seed);
        Water(doc);
        Hills(doc);
        Nodes(doc);
        Grids(doc);
        Roundabouts(doc);
        Roads(doc);
        Areas(doc);
        Lots(doc);
        Props(doc);
        Routes(doc);
        Anchors(doc);
        // Roads made by grids and roundabouts count as well, so a map with no "roads" section can
        // still pass.
        if (r_.ok() && map_.roads.empty()) r_.Fail("roads", "a map needs at least one road");
        return r_.ok();
    }

private:
    void Colour(const Value& doc, const char* key, engine::Color& c) {
        const Value* v = doc.Find(key);
        // An absent colour leaves the default of the map in place.
        if (!v || !r_.ok()) return;
        if (!v->IsArray() || v->items().size() != 3) {
            r_.Fail(key, "expected [r, g, b] from 0 to 1");
            return;
        }
        r_.Number(v->items()[0], std::string(key) + "[0]", c.r, 0, 1);
        r_.Number(v->items()[1], std::string(key) + "[1]", c.g, 0, 1);
        r_.Number(v->items()[2], std::string(key) + "[2]", c.b, 0, 1);
    }

    void Water(const Value& doc) {
        const Value* w = doc.Find("water");
        if (!w || !r_.Keys(*w, "water", {"level", "areas"})) return;
        // The level is at most 0, so water never stands above height zero.
        r_.Number(*w, "water", "level", map_.waterLevel, -20, 0);
        if (auto* list = r_.List(*w, "water", "areas", kMaxItems))
            for (size_t i = 0; i < list->size() && r_.ok(); ++i) {
                MapRect rect;
                if (r_.Rect((*list)[i], Reader::At("water", "areas", i), rect, half_)) map_.water.push_back(rect);
            }
    }

    void Hills(const Value& doc) {
        auto* list = r_.List(doc, "", "hills", kMaxItems);
        if (!list) return;
        for (size_t i = 0; i < list->size() && r_.ok(); ++i) {
            // At with an empty first part gives "hills[0]", the start of the path for every
            // message about this entry.
            std::string at = Reader::At("", "hills", i);
            const Value& h = (*list)[i];
            MapHill hill;
            if (!r_.Keys(h, at, {"at", "radius", "height"})) return;
            if (const Value* p = h.Find("at")) r_.Point(*p, at + ".at", hill.at, half_);
            else r_.Fail(at + ".at", "missing");
            r_.Number(h, at, "radius", hill.radius, 10, map_.size, true);
            r_.Number(h, at, "height", hill.height, -60, 120, true);
            // Also reached when a field above failed, so a half-read hill may be added. The loop
            // then ends and Read returns false, so no successful read contains one.
            map_.hills.push_back(hill);
        }
    }

    // Points written by hand, crossings of grids and joins of roundabouts share one set of names
    // and one limit, so they all have to come through here. A clash is refused, as a road or route
    // could not tell the two apart.
    bool AddNode(const std::string& where, const std::string& name, MapPoint p) {
        if (map_.FindNode(name)) return r_.Fail(where, "the point '" + name + "' is named twice");
        if (map_.nodes.size() >= kMaxItems * 4) return r_.Fail(where, "too many named points");
        map_.nodes.push_back({name, p});
        return true;
    }

    void Nodes(const Value& doc) {
        const Value* v = doc.Find("nodes");
        if (!v || !r_.ok()) return;
        if (!v->IsObject()) {
            r_.Fail("nodes", "expected an object of named points");
            return;
        }
        for (const auto& [name, p] : v->members()) {
            // "doc" is a note for people here too, so no point can have that name.
            if (name == "doc") continue;
            MapPoint point;
            if (!r_.Point(p, "nodes." + name, point, half_)) return;
            if (name.empty() || name.size() > 64) {
                r_.Fail("nodes." + name, "a point's name has 1 to 64 characters");
                return;
            }
            AddNode("nodes." + name, name, point);
        }
    }

    // A street grid: named crossings "<grid><column>_<row>", a road along every row and
    // column, and a building lot in every block.
    void Grids(const Value& doc) {
        auto* list = r_.List(doc, "", "grids", 64);
        if (!list) return;
        for (size_t i = 0; i < list->size() && r_.ok(); ++i) {
            std::string at = Reader::At("", "grids", i);
            const Value& g = (*list)[i];
            if (!r_.Keys(g, at, {"name", "origin", "columns", "rows", "spacing", "width", "lots", "height", "parks",
                                 "skip", "pavements", "surface", "kerbs"}))
                return;
            std::string name;
            MapPoint origin;
            int columns = 2, rows = 2, style = 0;
            float sx = 100, sz = 100, width = 12, lo = 10, hi = 40;
            bool pavements = true, kerbs = true;
            int surface = static_cast<int>(Surface::Asphalt);
            r_.Choice(g, at, "surface", kSurfaceNames, surface);
            // The table holds all surfaces, including grass and sand, so a valid name may still be
            // no surface for a road.
            if (r_.ok() && !IsRoadSurface(surface)) r_.Fail(at + ".surface", "a road is asphalt, concrete or dirt");
            r_.Bool(g, at, "kerbs", kerbs);
            r_.Text(g, at, "name", name, true);
            if (const Value* o = g.Find("origin")) r_.Point(*o, at + ".origin", origin, half_);
            r_.Int(g, at, "columns", columns, 2, 40, true);
            r_.Int(g, at, "rows", rows, 2, 40, true);
            if (const Value* s = g.Find("spacing")) r_.Pair(*s, at + ".spacing", sx, sz, 20, 1000);
            r_.Number(g, at, "width", width, 4, 40);
            r_.Choice(g, at, "lots", kLotStyles, style);
            if (const Value* h = g.Find("height")) r_.Pair(*h, at + ".height", lo, hi, 2, 300);
            r_.Bool(g, at, "pavements", pavements);
            std::set<std::string> parks = Names(g, at, "parks"), skip = Names(g, at, "skip");
            if (!r_.ok()) return;
            // The two heights may come in either order: [40, 10] is taken as 10 to 40.
            if (lo > hi) std::swap(lo, hi);
            // The corner farthest from the origin. The origin is already inside the map and
            // spacing is positive, so checking this one corner covers the whole grid. With origin
            // -200, spacing 100 and 5 columns, ex is -200 + 100 * 4 = 200.
            float ex = origin.x + sx * static_cast<float>(columns - 1), ez = origin.z + sz * static_cast<float>(rows - 1);
            if (std::fabs(ex) > half_ || std::fabs(ez) > half_) {
                r_.Fail(at, "the grid reaches beyond the map");
                return;
            }
            // Column first, then row. Nothing divides the grid's name from the column, so column
            // 10 of grid "A" and column 0 of grid "A1" both give "A10_0" in row 0; AddNode then
            // refuses the second.
            auto node = [&](int c, int r) { return name + std::to_string(c) + "_" + std::to_string(r); };
            // All crossings are added before any road is made, because Through looks them up
            // without a check for null.
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < columns; ++c)
                    if (!AddNode(at, node(c, r), {origin.x + sx * static_cast<float>(c), origin.z + sz * static_cast<float>(r)}))
                        return;
            // Gives each row and column the settings they share; the fields not set here keep the
            // defaults of MapRoad.
            auto road = [&](std::string roadName) {
                MapRoad road;
                road.name = std::move(roadName);
                road.width = width;
                road.pavements = pavements;
                road.surface = static_cast<Surface>(surface);
                road.kerbs = kerbs;
                return road;
            };
            // Names such as "A row 0" are what props give as "along" to stand beside a street of
            // the grid.
            for (int r = 0; r < rows; ++r) {
                MapRoad row = road(name + " row " + std::to_string(r));
                for (int c = 0; c < columns; ++c) Through(row, node(c, r));
                map_.roads.push_back(std::move(row));
            }
            for (int c = 0; c < columns; ++c) {
                MapRoad column = road(name + " column " + std::to_string(c));
                for (int r = 0; r < rows; ++r) Through(column, node(c, r));
                map_.roads.push_back(std::move(column));
            }
            // Half the road plus 4 metres beyond its edge, taken off each side of a block. With
            // width 12 it is 10, so a block between crossings 100 metres apart gets a lot 80
            // metres wide.
            const float inset = width / 2 + 4;
            // There is one block fewer than crossings each way, hence the + 1. A block bears the
            // column and row of its corner with the smallest x and z.
            for (int r = 0; r + 1 < rows; ++r)
                for (int c = 0; c + 1 < columns; ++c) {
                    std::string block = std::to_string(c) + "_" + std::to_string(r);
                    // Comes before the park test, so a block listed in both "skip" and "parks"
                    // stays empty.
                    if (skip.count(block)) continue;
                    MapLot lot;
                    lot.rect = {origin.x + sx * static_cast<float>(c) + inset, origin.z + sz * static_cast<float>(r) + inset,
                                origin.x + sx * static_cast<float>(c + 1) - inset,
                                origin.z + sz * static_cast<float>(r + 1) - inset};
                    lot.style = parks.count(block) ? LotStyle::Park : static_cast<LotStyle>(style);
                    lot.minHeight = lo;
                    lot.maxHeight = hi;
                    // With narrow spacing or wide roads the insets can meet or cross: spacing 20
                    // and width 12 leave 20 - 2 * 10 = 0 metres. Such a block gets no lot.
                    if (lot.rect.x1 - lot.rect.x0 > 4 && lot.rect.z1 - lot.rect.z0 > 4) map_.lots.push_back(lot);
                }
        }
    }

    // Gathers block names such as "2_3" in a set for quick tests; duplicates fall together. An
    // absent list gives an empty set, and so does a refused one, so the caller checks ok()
    // afterwards.
    std::set<std::string> Names(const Value& v, const std::string& at, const char* key) {
        std::set<std::string> out;
        if (auto* list = r_.List(v, at, key, kMaxItems))
            for (size_t i = 0; i < list->size(); ++i) {
                if (!(*list)[i].IsString()) {
                    r_.Fail(Reader::At(at, key, i), "expected a block such as \"2_3\"");
                    break;
                }
                out.insert((*list)[i].AsString());
            }
        return out;
    }

    // The node must exist, since the result of FindNode is used unchecked. points and nodes grow
    // together so that index i means the same place in both.
    void Through(MapRoad& road, const std::string& node) {
        road.points.push_back(*map_.FindNode(node));
        road.nodes.push_back(node);
    }

    // A ring road about a point, with named points "<name>.N", ".E", ".S", ".W" where
    // other roads join it, and a planted island inside.
    void Roundabouts(const Value& doc) {
        auto* list = r_.List(doc, "", "roundabouts", 64);
        if (!list) return;
        for (size_t i = 0; i < list->size() && r_.ok(); ++i) {
            std::string at = Reader::At("", "roundabouts", i);
            const Value& v = (*list)[i];
            if (!r_.Keys(v, at, {"name", "at", "radius", "width"})) return;
            std::string name;
            MapPoint centre;
            float radius = 24, width = 10;
            r_.Text(v, at, "name", name, true);
            if (const Value* p = v.Find("at")) r_.Point(*p, at + ".at", centre, half_);
            else r_.Fail(at + ".at", "missing");
            r_.Number(v, at, "radius", radius, 10, 200);
            r_.Number(v, at, "width", width, 4, 30);
            if (!r_.ok()) return;
            // Keeps a clear space in the middle: the road reaches half its width inward from the
            // radius, so at least half the radius remains.
            if (width > radius) {
                r_.Fail(at + ".width", "wider than the ring's radius");
                return;
            }
            MapRoad ring;
            ring.name = name;
            ring.width = width;
            // The ring closes itself, so the first point is not repeated at the end.
            ring.loop = true;
            ring.smooth = false;
            ring.markings = true;
            ring.pavements = true;
            const char* compass[] = {"N", "E", "S", "W"};
            // Must be a multiple of 4 so that the compass points fall on exact steps: 0, 6, 12 and
            // 18 for N, E, S and W.
            const int steps = 24;
            for (int k = 0; k < steps; ++k) {
                // Clockwise seen from above, from north: traffic keeps the island on its left.
                float a = 2 * 3.14159265f * static_cast<float>(k) / steps;
                // Sine goes with x and cosine with z so that step 0 lies toward +Z, which is
                // north. With radius 24 about the origin, step 6 is at x 24, z 0, which is east.
                MapPoint p{centre.x + radius * std::sin(a), centre.z + radius * std::cos(a)};
                std::string node;
                if (k % (steps / 4) == 0) {
                    node = name + "." + compass[k / (steps / 4)];
                    if (!AddNode(at, node, p)) return;
                }
                ring.points.push_back(p);
                // Empty for the steps between the compass points. It is still added, to keep nodes
                // in step with points.
                ring.nodes.push_back(node);
            }
            map_.roads.push_back(std::move(ring));
            // Half the side of the largest square that fits in the circle 1.5 metres inside the
            // road's inner edge; lots are rectangles, so the round island becomes a square. Radius
            // 24 and width 10 give 17.5 / 1.414, about 12.4, so the lot is nearly 25 metres wide.
            float inner = (radius - width / 2 - 1.5f) / std::sqrt(2.f);
            if (inner > 2) {
                MapLot island;
                island.rect = {centre.x - inner, centre.z - inner, centre.x + inner, centre.z + inner};
                island.style = LotStyle::Park;
                map_.lots.push_back(island);
            }
        }
    }

    void Roads(const Value& doc) {
        auto* list = r_.List(doc, "", "roads", kMaxItems);
        if (!list) return;
        for (size_t i = 0; i < list->size() && r_.ok(); ++i) {
            std::string at = Reader::At("", "roads", i);
            const Value& v = (*list)[i];
            if (!r_.Keys(v, at, {"name", "through", "width", "surface", "loop", "smooth", "markings", "kerbs",
                                 "pavements"}))
                return;
            MapRoad road;
            r_.Text(v, at, "name", road.name, true);
            // Grid streets and rings are already in the list, so a road cannot take one of their
            // names either.
            if (r_.ok() && map_.FindRoad(road.name)) {
                r_.Fail(at + ".name", "the road '" + road.name + "' is named twice");
                return;
            }
            r_.Number(v, at, "width", road.width, 3, 40);
            int surface = static_cast<int>(road.surface);
            r_.Choice(v, at, "surface", kSurfaceNames, surface);
            road.surface = static_cast<Surface>(surface);
            if (r_.ok() && !IsRoadSurface(surface)) {
                r_.Fail(at + ".surface", "a road is asphalt, concrete or dirt");
                return;
            }
            r_.Bool(v, at, "loop", road.loop);
            r_.Bool(v, at, "smooth", road.smooth);
            // Kerbs and markings follow the surface unless the file says otherwise. These lines
            // must stay after the surface is read and before the two Bool calls, which overwrite
            // them only when the field is present.
            road.kerbs = road.surface == Surface::Asphalt;
            road.markings = road.surface == Surface::Asphalt;
            r_.Bool(v, at, "markings", road.markings);
            r_.Bool(v, at, "kerbs", road.kerbs);
            r_.Bool(v, at, "pavements", road.pavements);
            auto* through = r_.List(v, at, "through", kMaxRoadPoints);
            if (!r_.ok()) return;
            // A null list here means "through" is absent, since a fault has already returned
            // above.
            if (!through || through->size() < 2) {
                r_.Fail(at + ".through", "a road runs through two points or more");
                return;
            }
            for (size_t k = 0; k < through->size(); ++k) {
                std::string where = Reader::At(at, "through", k);
                const Value& p = (*through)[k];
                // A string names a point that other roads can share; anything else must be a pair
                // of coordinates, which belongs to this road alone.
                if (p.IsString()) {
                    const MapPoint* node = map_.FindNode(p.AsString());
                    if (!node) {
                        r_.Fail(where, "no point is named '" + p.AsString() + "'");
                        return;
                    }
                    road.points.push_back(*node);
                    road.nodes.push_back(p.AsString());
                } else {
                    MapPoint point;
                    if (!r_.Point(p, where, point, half_)) return;
                    road.points.push_back(point);
                    // An empty name marks a bare coordinate and keeps nodes as long as points.
                    road.nodes.emplace_back();
                }
                if (k > 0) {
                    MapPoint a = road.points[k - 1], b = road.points[k];
                    // Neighbouring points closer than half a metre are refused, because a stretch
                    // of almost no length has no dependable direction.
                    if (std::hypot(a.x - b.x, a.z - b.z) < 0.5f) {
                        r_.Fail(where, "the same place as the point before it");
                        return;
                    }
                }
            }
            map_.roads.push_back(std::move(road));
        }
    }

    void Areas(const Value& doc) {
        auto* list = r_.List(doc, "", "areas", kMaxItems);
        if (!list) return;
        for (size_t i = 0; i < list->size() && r_.ok(); ++i) {
            std::string at = Reader::At("", "areas", i);
            const Value& v = (*list)[i];
            if (!r_.Keys(v, at, {"area", "surface"})) return;
            MapArea area;
            if (const Value* a = v.Find("area")) r_.Rect(*a, at + ".area", area.rect, half_);
            else r_.Fail(at + ".area", "missing");
            int surface = static_cast<int>(area.surface);
            // Any surface of the table will do here, unlike for roads.
            r_.Choice(v, at, "surface", kSurfaceNames, surface);
            area.surface = static_cast<Surface>(surface);
            map_.areas.push_back(area);
        }
    }

    void Lots(const Value& doc) {
        auto* list = r_.List(doc, "", "lots", kMaxItems);
        if (!list) return;
        for (size_t i = 0; i < list->size() && r_.ok(); ++i) {
            std::string at = Reader::At("", "lots", i);
            const Value& v = (*list)[i];
            if (!r_.Keys(v, at, {"area", "style", "height"})) return;
            MapLot lot;
            if (const Value* a = v.Find("area")) r_.Rect(*a, at + ".area", lot.rect, half_);
            else r_.Fail(at + ".area", "missing");
            int style = static_cast<int>(lot.style);
            r_.Choice(v, at, "style", kLotStyles, style);
            lot.style = static_cast<LotStyle>(style);
            if (const Value* h = v.Find("height")) r_.Pair(*h, at + ".height", lot.minHeight, lot.maxHeight, 2, 300);
            // Done after the read so that a pair in falling order still gives a minimum below the
            // maximum.
            if (lot.minHeight > lot.maxHeight) std::swap(lot.minHeight, lot.maxHeight);
            map_.lots.push_back(lot);
        }
    }

    void Props(const Value& doc) {
        auto* list = r_.List(doc, "", "props", kMaxItems);
        if (!list) return;
        for (size_t i = 0; i < list->size() && r_.ok(); ++i) {
            std::string at = Reader::At("", "props", i);
            const Value& v = (*list)[i];
            if (!r_.Keys(v, at, {"kind", "along", "side", "offset", "from", "to", "area", "count", "spacing", "stack"}))
                return;
            MapProps props;
            // No default makes sense for the kind, so -1 marks it as not given; Choice leaves it
            // alone when the field is absent.
            int kind = -1;
            r_.Choice(v, at, "kind", kPropKinds, kind);
            if (r_.ok() && kind < 0) r_.Fail(at + ".kind", "missing");
            // After a fault kind can still be -1; the max keeps the cast inside the enum until the
            // loop stops.
            props.kind = static_cast<PropKind>(std::max(kind, 0));
            r_.Number(v, at, "spacing", props.spacing, 2, 1000);
            r_.Number(v, at, "offset", props.offset, -20, 100);
            r_.Int(v, at, "side", props.side, -1, 1);
            r_.Int(v, at, "count", props.count, 0, kMaxProps);
            r_.Int(v, at, "stack", props.stack, 1, 6);
            r_.Text(v, at, "along", props.along);
            // Needs the roads of all sections to be in the map already. An empty name means the
            // props do not follow a road.
            if (r_.ok() && !props.along.empty() && !map_.FindRoad(props.along))
                r_.Fail(at + ".along", "no road is named '" + props.along + "'");
            if (const Value* f = v.Find("from")) {
                props.line = true;
                r_.Point(*f, at + ".from", props.from, half_);
                if (const Value* t = v.Find("to")) r_.Point(*t, at + ".to", props.to, half_);
                else r_.Fail(at + ".to", "missing");
            }
            if (const Value* a = v.Find("area")) {
                props.scatter = true;
                r_.Rect(*a, at + ".area", props.area, half_);
            }
            // Counts the ways of placing that were given and wants exactly one. An entry with both
            // "along" and "area" counts 2 and is refused, as is one with none, which counts 0.
            int ways = (props.line ? 1 : 0) + (props.scatter ? 1 : 0) + (props.along.empty() ? 0 : 1);
            if (r_.ok() && ways != 1) r_.Fail(at, "props stand along a road, from a point to a point, or in an area");
            map_.props.push_back(props);
        }
    }

    void Routes(const Value& doc) {
        auto* list = r_.List(doc, "", "routes", kMaxItems);
        if (!list) return;
        std::set<std::string> names;
        for (size_t i = 0; i < list->size() && r_.ok(); ++i) {
            std::string at = Reader::At("", "routes", i);
            const Value& v = (*list)[i];
            if (!r_.Keys(v, at, {"name", "through", "loop"})) return;
            MapRoute route;
            r_.Text(v, at, "name", route.name, true);
            r_.Bool(v, at, "loop", route.loop);
            // insert reports false in second when the name is already there, so one call both
            // tests and records it.
            if (r_.ok() && !names.insert(route.name).second) {
                r_.Fail(at + ".name", "the route '" + route.name + "' is named twice");
                return;
            }
            auto* through = r_.List(v, at, "through", kMaxRoadPoints);
            if (!r_.ok()) return;
            if (!through || through->size() < 2) {
                r_.Fail(at + ".through", "a route runs through two named points or more");
                return;
            }
            for (size_t k = 0; k < through->size(); ++k) {
                const Value& p = (*through)[k];
                // Unlike a road, a route takes no bare coordinates. Whether roads really join the
                // points is not tested here; BuildMap fails on a route that they do not.
                if (!p.IsString() || !map_.FindNode(p.AsString())) {
                    r_.Fail(Reader::At(at, "through", k), "expected the name of a point");
                    return;
                }
                route.through.push_back(p.AsString());
            }
            map_.routes.push_back(std::move(route));
        }
    }

    void Anchors(const Value& doc) {
        const Value* v = doc.Find("anchors");
        if (!v || !r_.ok()) return;
        if (!v->IsObject()) {
            r_.Fail("anchors", "expected an object of named anchors");
            return;
        }
        if (v->members().size() > kMaxItems) {
            r_.Fail("anchors", "too many anchors");
            return;
        }
        // The key of each member is the anchor's name, so it is not a field of the entry.
        for (const auto& [name, a] : v->members()) {
            if (name == "doc") continue;
            std::string at = "anchors." + name;
            if (!r_.Keys(a, at, {"at", "toward", "heading"})) return;
            MapAnchor anchor;
            anchor.name = name;
            const Value* where = a.Find("at");
            if (!where) {
                r_.Fail(at + ".at", "missing");
                return;
            }
            // Either a point's name, kept in at, or a pair of coordinates, kept in point; only one
            // of the two is filled.
            if (where->IsString()) {
                if (!map_.FindNode(where->AsString())) {
                    r_.Fail(at + ".at", "no point is named '" + where->AsString() + "'");
                    return;
                }
                anchor.at = where->AsString();
            } else if (!r_.Point(*where, at + ".at", anchor.point, half_)) {
                return;
            }
            r_.Text(a, at, "toward", anchor.toward);
            // The points are complete by now, so a name that is not found cannot be defined
            // further on in the file.
            if (r_.ok() && !anchor.toward.empty() && !map_.FindNode(anchor.toward)) {
                r_.Fail(at + ".toward", "no point is named '" + anchor.toward + "'");
                return;
            }
            r_.Number(a, at, "heading", anchor.heading, -360, 360);
            map_.anchors.push_back(anchor);
        }
    }

    Reader r_;
    MapData& map_;
    // Half the side of the map in metres, the limit for coordinates either way from the centre.
    // Read replaces this value as soon as the size is known.
    float half_ = 500;
};

}  // namespace

// After a failure out holds whatever was read before the fault, so use it only when the result is
// true.
bool ReadMap(const Value& document, const std::string& file, MapData& out, std::string& error) {
    // Starting afresh brings back the defaults that absent fields rely on. Points left from an
    // earlier read would also make AddNode refuse the same names as duplicates.
    out = MapData{};
    // Needed before the reader is made, as old text in error would count as a fault and nothing
    // would be read.
    error.clear();
    return MapReader(file, out, error).Read(document);
}

// name is the file's name without folder or ending. If the JSON cannot be loaded, error is left to
// LoadJsonFile and out is not touched.
bool LoadMap(const engine::Assets& assets, const std::string& name, MapData& out, std::string& error) {
    const std::string path = assets.Path("maps/" + name + ".json");
    Value doc;
    if (!engine::LoadJsonFile(path, doc, error)) return false;
    // Messages get the path within the assets, not the full one used for loading.
    return ReadMap(doc, "maps/" + name + ".json", out, error);
}

}  // namespace content
