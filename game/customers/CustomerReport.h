#pragma once
// What the automation protocol reports of the customers and the main register.
#include "engine/data/DataValue.h"

namespace game {

// One entry per customer alive: id, state, basket, queuePlace, payment.
engine::DataValue CustomersReport();
// queueLength, servingId, productsOnCounter, runningTotal, paymentMode and due while a customer pays.
engine::DataValue RegisterReport();

}  // namespace game
