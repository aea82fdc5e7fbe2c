#include "content/car_model.h"

#include "engine/data/assets.h"

namespace content {

namespace {

class RowReader {
public:
    RowReader(const engine::Value& row, size_t index, std::string& error) : row_(row), index_(index), error_(error) {}

    bool Number(const char* column, float& out) {
        const engine::Value* v = Cell(column);
        if (!v) return false;
        if (!v->IsNumber()) return Fail(column, "a number");
        out = static_cast<float>(v->AsNumber());
        return true;
    }
    bool Integer(const char* column, int& out) {
        const engine::Value* v = Cell(column);
        if (!v) return false;
        if (!v->IsInteger() || !engine::FitsInt(v->AsNumber())) return Fail(column, "a whole number");
        out = static_cast<int>(v->AsNumber());
        return true;
    }
    bool Text(const char* column, std::string& out) {
        const engine::Value* v = Cell(column);
        if (!v) return false;
        if (!v->IsString() || v->AsString().empty()) return Fail(column, "a text");
        out = v->AsString();
        return true;
    }
    bool Flag(const char* column, bool& out) {
        const engine::Value* v = Cell(column);
        if (!v) return false;
        if (!v->IsBool()) return Fail(column, "true or false");
        out = v->AsBool();
        return true;
    }
    bool Drive(const char* column, engine::DriveWheels& out) {
        const engine::Value* v = Cell(column);
        if (!v) return false;
        std::string why = engine::kDriveWheelNames.Load(out, *v);
        if (why.empty()) return true;
        error_ = Where(column) + why;
        return false;
    }

private:
    const engine::Value* Cell(const char* column) {
        const engine::Value* v = row_.Find(column);
        if (!v) error_ = Where(column) + "missing";
        return v;
    }
    bool Fail(const char* column, const char* wanted) {
        error_ = Where(column) + "expected " + wanted;
        return false;
    }
    std::string Where(const char* column) const {
        return "table cars, row " + std::to_string(index_) + ", column \"" + column + "\": ";
    }
    const engine::Value& row_;
    size_t index_;
    std::string& error_;
};

}  // namespace

bool ReadCarTable(std::vector<CarModel>& cars, std::string& error) {
    const engine::Value* rows = engine::LoadTable("cars", error);
    if (!rows) return false;
    std::vector<CarModel> out;
    for (size_t i = 0; i < rows->items().size(); ++i) {
        RowReader r(rows->items()[i], i, error);
        CarModel c;
        bool ok = r.Text("name", c.name) && r.Integer("price", c.price) && r.Flag("spoilerMount", c.spoilerMount) &&
                  r.Number("mass", c.mass) && r.Number("engineTorque", c.engineTorque) &&
                  r.Number("brakeTorque", c.brakeTorque) && r.Number("maxSpeed", c.maxSpeed) &&
                  r.Number("fuelTank", c.fuelTank) && r.Number("nitro", c.nitro) && r.Drive("drive", c.drive) &&
                  r.Number("length", c.length) && r.Number("width", c.width);
        if (!ok) return false;
        if (c.mass <= 0 || c.length < 2 || c.width < 1 || c.maxSpeed <= 0) {
            error = "table cars, row " + std::to_string(i) + ": mass, length, width and maxSpeed must be sensible";
            return false;
        }
        for (const CarModel& earlier : out)
            if (earlier.name == c.name) {
                error = "table cars, row " + std::to_string(i) + ": \"" + c.name + "\" is listed twice";
                return false;
            }
        out.push_back(std::move(c));
    }
    // The saved car index and every car list follow this order; the menus show at most 25.
    if (out.size() > kMaxCars) {
        error = "table cars: " + std::to_string(out.size()) + " cars, at most " + std::to_string(kMaxCars);
        return false;
    }
    cars = std::move(out);
    return true;
}

}  // namespace content
