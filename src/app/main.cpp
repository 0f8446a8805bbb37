#include "app/shell/start_up.h"

int main(int argc, char* argv[])
{
    return tallowick::app::start_up(argc, argv);
}
