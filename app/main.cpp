#include "app/commands.h"

int main(int argc, char** argv) {
    return ostrel::OstrelMain(argc, argv);
}
