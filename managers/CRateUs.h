#pragma once
// The rate-us prompt's contract, published into App::Common() by MRateUs: executing RateUs opens the dialog.
#include "core/Contract.h"
#include "reactive/Command.h"
#include "reactive/Unit.h"

namespace Orvel::HyperCasualTemplate::Managers {

class CRateUs : public Tarnwick::Common::Contract<CRateUs> {
public:
    Input<rx::Command<rx::Unit>> RateUs;
};

}  // namespace Orvel::HyperCasualTemplate::Managers
