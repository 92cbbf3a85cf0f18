#include "platform/Log.h"

int main() {
    bakery::Log::Info("Bakery starting");
    return 0;
}
