#pragma once
// What the game's server answered to a coupon: the JSON body of a successful
// POST /api/v1/coupons/redeem, read without trusting any of it.
#include <cstdint>

#include <nlohmann/json.hpp>

namespace game::online {

// Prizes are credited as 32-bit amounts.
inline constexpr std::int64_t kMaxCouponPrize = 2147483647;

enum class CouponOutcome {
    Redeemed,         // paid now: prize holds the amount
    AlreadyRedeemed,  // this account had it before
    NoCoupon,         // not found, ended or used up
    Unreadable,       // anything else: the attempt failed
};

struct CouponAnswer {
    CouponOutcome outcome = CouponOutcome::Unreadable;
    std::int64_t prize = 0;  // 1 ... kMaxCouponPrize when redeemed
};

// The answer in the body; a "redeemed" without a prize in range is Unreadable.
CouponAnswer readCouponAnswer(const nlohmann::json& body);

}  // namespace game::online
