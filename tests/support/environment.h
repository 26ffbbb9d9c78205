// An environment variable set or unset for one scope, and put back as it
// was when the scope ends.
#pragma once

#include <optional>
#include <string>

namespace testing_support {

class ScopedVariable {
public:
    // A null `value` unsets the variable.
    ScopedVariable(const char* name, const char* value);
    ScopedVariable(const char* name, const std::optional<std::string>& value)
        : ScopedVariable(name, value ? value->c_str() : nullptr) {}
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

}  // namespace testing_support
