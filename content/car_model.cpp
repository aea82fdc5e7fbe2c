#include "content/car_model.h"

#include <algorithm>
#include <variant>

#include "engine/core/reflection.h"
#include "engine/data/assets.h"
#include "game/core/keys.h"

namespace content {

namespace {

// Every column of the table with what it may hold. A new column is one entry here (and its
// "doc" line in the table); a row with a column not listed is refused, so that a misspelt
// column never silently reads as its default.
struct Column {
    const char* name;
    std::variant<std::string CarModel::*, int CarModel::*, float CarModel::*, bool CarModel::*,
                 engine::DriveWheels CarModel::*, BodyStyle CarModel::*>
        member;
    double min = 0, max = 0;  // numbers only, both ends allowed
};

const Column kColumns[] = {
    {"name", &CarModel::name},
    {"price", &CarModel::price, 0, 100'000'000},
    {"spoilerMount", &CarModel::spoilerMount},
    {"mass", &CarModel::mass, 100, 50'000},
    {"engineTorque", &CarModel::engineTorque, 1, 20'000},
    {"brakeTorque", &CarModel::brakeTorque, 0, 50'000},
    {"maxSpeed", &CarModel::maxSpeed, 10, 600},
    {"fuelTank", &CarModel::fuelTank, 1, 1'000},
    {"nitro", &CarModel::nitro, 0, 10'000},
    {"drive", &CarModel::drive},
    {"length", &CarModel::length, 2, 20},
    {"width", &CarModel::width, 1, 5},
    {"body", &CarModel::body},
    {"height", &CarModel::height, 1, 2.2},
    {"wheelbase", &CarModel::wheelbase, 1, 15},
    {"cabinFront", &CarModel::cabinFront, 0.15, 0.6},
    {"cabinRear", &CarModel::cabinRear, 0.45, 1},
    {"rake", &CarModel::rake, 0, 3},
    {"rearRake", &CarModel::rearRake, 0, 3},
    {"nose", &CarModel::nose, 0, 1},
    {"tail", &CarModel::tail, 0, 1},
};

constexpr size_t kMaxNameBytes = 64;

const Column* FindColumn(const std::string& name) {
    for (const Column& c : kColumns)
        if (name == c.name) return &c;
    return nullptr;
}

// A car's name is its object's name (a path step), the prefix of its saved keys and a text on
// screen: printable, short, and without the path separator.
std::string NameProblem(const std::string& name) {
    if (name.empty()) return "expected a name, found an empty text";
    if (name.size() > kMaxNameBytes) return "a name is at most " + std::to_string(kMaxNameBytes) + " bytes";
    for (unsigned char ch : name) {
        if (ch == '/') return "a name cannot hold \"/\", which separates the steps of an object path";
        if (ch < 0x20 || ch == 0x7f) return "a name cannot hold control characters";
    }
    return {};
}

// What is wrong with `cell` for `column`, or "" after storing it in `car`.
std::string ReadCell(const Column& column, const engine::Value& cell, CarModel& car) {
    auto range = [&](double v) -> std::string {
        if (v >= column.min && v <= column.max) return {};
        return "expected " + engine::ShowNumber(column.min) + " to " + engine::ShowNumber(column.max) + ", found " +
               engine::ShowNumber(v);
    };
    struct Visitor {
        const engine::Value& cell;
        CarModel& car;
        const decltype(range)& inRange;
        std::string operator()(std::string CarModel::*m) const {
            if (!cell.IsString()) return std::string("expected a text, found ") + cell.KindName();
            if (std::string why = NameProblem(cell.AsString()); !why.empty()) return why;
            car.*m = cell.AsString();
            return {};
        }
        std::string operator()(int CarModel::*m) const {
            if (!cell.IsInteger()) return std::string("expected a whole number, found ") + cell.KindName();
            if (std::string why = inRange(cell.AsNumber()); !why.empty()) return why;
            car.*m = static_cast<int>(cell.AsNumber());
            return {};
        }
        std::string operator()(float CarModel::*m) const {
            if (!cell.IsNumber()) return std::string("expected a number, found ") + cell.KindName();
            if (std::string why = inRange(cell.AsNumber()); !why.empty()) return why;
            car.*m = static_cast<float>(cell.AsNumber());
            return {};
        }
        std::string operator()(bool CarModel::*m) const {
            if (!cell.IsBool()) return std::string("expected true or false, found ") + cell.KindName();
            car.*m = cell.AsBool();
            return {};
        }
        std::string operator()(engine::DriveWheels CarModel::*m) const {
            return engine::kDriveWheelNames.Load(car.*m, cell);
        }
        std::string operator()(BodyStyle CarModel::*m) const { return kBodyStyleNames.Load(car.*m, cell); }
    };
    return std::visit(Visitor{cell, car, range}, column.member);
}

std::string ReadRow(const engine::Value& row, CarModel& car) {
    if (!row.IsObject()) return std::string(": expected an object of columns, found ") + row.KindName();
    for (auto& [name, cell] : row.members()) {
        const Column* column = FindColumn(name);
        if (!column) return ", column \"" + name + "\": no such column";
        if (std::string why = ReadCell(*column, cell, car); !why.empty()) return ", column \"" + name + "\": " + why;
    }
    for (const Column& column : kColumns)
        if (!row.Find(column.name)) return ", column \"" + std::string(column.name) + "\": missing";
    // The shape's numbers must make a body that holds together.
    if (car.wheelbase < 0.45f * car.length || car.wheelbase > 0.75f * car.length)
        return ", column \"wheelbase\": expected 0.45 to 0.75 of the length";
    if (car.cabinRear < car.cabinFront + 0.2f) return ", column \"cabinRear\": expected at least 0.2 behind cabinFront";
    return {};
}

}  // namespace

CarShape CarModel::Shape() const {
    CarShape s;
    s.style = body;
    s.length = length;
    s.width = width;
    s.height = height;
    s.wheelbase = wheelbase;
    s.cabinFront = cabinFront;
    s.cabinRear = cabinRear;
    s.rake = rake;
    s.rearRake = rearRake;
    s.nose = nose;
    s.tail = tail;
    return s;
}

bool ReadCarTable(engine::Assets& assets, std::vector<CarModel>& cars, std::string& error) {
    const engine::Value* rows = assets.LoadTable("cars", error);
    return rows && ReadCarRows(*rows, assets.Path("tables/cars.json"), cars, error);
}

bool ReadCarRows(const engine::Value& rows, const std::string& file, std::vector<CarModel>& cars, std::string& error) {
    const std::string table = "table cars (" + file + ")";
    std::vector<CarModel> out;
    for (size_t i = 0; i < rows.items().size(); ++i) {
        CarModel c;
        if (std::string why = ReadRow(rows.items()[i], c); !why.empty()) {
            error = table + ", row " + std::to_string(i) + why;
            return false;
        }
        for (const CarModel& earlier : out)
            if (earlier.name == c.name) {
                error = table + ", row " + std::to_string(i) + ", column \"name\": \"" + c.name + "\" is listed twice";
                return false;
            }
        out.push_back(std::move(c));
    }
    // The saved car index and every car list follow this order; the menus show at most 25.
    if (out.empty() || out.size() > kMaxCars) {
        error = table + ": " + std::to_string(out.size()) + " cars, expected 1 to " + std::to_string(kMaxCars);
        return false;
    }
    // A new player owns the starting cars: without them the first run gives a car nobody can build.
    for (std::string_view starter : game::kStartingCars)
        if (std::none_of(out.begin(), out.end(), [&](const CarModel& c) { return c.name == starter; })) {
            error = table + ": the starting car \"" + std::string(starter) + "\" is missing";
            return false;
        }
    cars = std::move(out);
    return true;
}

}  // namespace content
