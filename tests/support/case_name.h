// The name of each case of a parameterised suite: the case record's own
// `name` field, so that a failure says which case rather than a number.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace casename {

struct CaseName {
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& test) const {
        return std::string(test.param.name);
    }
};

}  // namespace casename
