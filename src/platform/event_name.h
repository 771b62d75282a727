#pragma once
// The name of an event. A class states the names of its events once, as constants beside the
// scripts they name, and every call names an event through such a constant: a misspelt name
// fails to compile. Calling an event that a class has no script for stays what the runtime makes
// it, a silent no-op.

#include <string>
#include <string_view>

namespace rt {

class EventName {
 public:
  explicit constexpr EventName(std::string_view name) : name_(name) {}
  constexpr std::string_view view() const { return name_; }
  std::string str() const { return std::string(name_); }
  friend constexpr bool operator==(EventName, EventName) = default;

 private:
  std::string_view name_;
};

// The events the runtime itself raises.
namespace events {
inline constexpr EventName clicked{"clicked"};
inline constexpr EventName selected{"selected"};
inline constexpr EventName constructor{"constructor"};
inline constexpr EventName destructor{"destructor"};
}  // namespace events

}  // namespace rt
