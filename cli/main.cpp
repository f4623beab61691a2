// Until loading and saving exist: prints the route text of one waypoint list.

#include "conversion/BufferLineList.h"
#include "conversion/Convert.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "Aufruf: kerbo-rte DATEI\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "kerbo-rte: Datei " << argv[1] << " kann nicht geöffnet werden\n";
        return 1;
    }
    kerbo::BufferLineList waypoints;
    waypoints.SetText(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    const std::string routes = kerbo::RouteText(waypoints);
    std::fwrite(routes.data(), 1, routes.size(), stdout);
    return 0;
}
