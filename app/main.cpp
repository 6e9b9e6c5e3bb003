#include "app/ostrel_main.h"

int main(int argc, char** argv) {
    return ostrel::OstrelMain(argc, argv);
}
