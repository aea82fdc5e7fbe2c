#pragma once
// One row of the car table (assets/tables/cars.json): what a car is and how it drives.
#include <string>
#include <vector>

#include "content/car_body.h"
#include "engine/core/enum_field.h"
#include "engine/data/assets.h"
#include "engine/vehicle/vehicle_controller.h"

namespace content {

struct CarModel {
    std::string name = "Car";
    int price = 0;
    bool spoilerMount = true;
    float mass = 1200;
    float engineTorque = 320;
    float brakeTorque = 1400;
    float maxSpeed = 200;  // km/h
    float fuelTank = 40;
    float nitro = 0;
    engine::DriveWheels drive = engine::DriveWheels::Rear;
    float length = 4.2f;
    float width = 1.8f;
    // The body's shape (see CarShape).
    BodyStyle body = BodyStyle::Saloon;
    float height = 1.38f;
    float wheelbase = 2.52f;
    float cabinFront = 0.38f, cabinRear = 0.78f;
    float rake = 1.5f, rearRake = 1.1f;
    float nose = 0.5f, tail = 0.4f;

    CarShape Shape() const;
};

inline constexpr engine::NamedChoices<BodyStyle, 6> kBodyStyleNames{
    {"hatchback", "saloon", "coupe", "estate", "pickup", "muscle"}};

inline constexpr size_t kMaxCars = 25;

// Every car of the table in its order; false, naming the file, the row and the column, for a
// missing, unknown or out-of-range column, a name that cannot name an object, a name listed
// twice, no cars or more than kMaxCars, or a table without the starting cars.
bool ReadCarTable(engine::Assets& assets, std::vector<CarModel>& cars, std::string& error);
// The same for rows already read from `file`.
bool ReadCarRows(const engine::Value& rows, const std::string& file, std::vector<CarModel>& cars, std::string& error);

}  // namespace content
