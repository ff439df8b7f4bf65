#include "application.h"

int main(int argc, char **argv)
{
    return forms::runProgram(argc, argv);
}
