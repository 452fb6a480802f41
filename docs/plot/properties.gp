# properties.gp: docs/img/properties.svg, the molar enthalpy and the viscosity of the flue gas
# and of each pure component, from the CSV files of `vk38if sweep --csv`.
#   gnuplot -e "data='DIR'; out='FILE.svg'" properties.gp
#   gnuplot -e "data='DIR'; out='FILE.png'; png=1" properties.gp
# DIR holds mixture.csv, co2.csv, h2o.csv, n2.csv and o2.csv, each with the columns
# T_K,molar_mass_g_per_mol,enthalpy_kJ_per_mol,viscosity_Pa_s and one header line.
set encoding utf8
# With png=1 it draws the same figure as a PNG (pngcairo): a picture for viewers whose SVG
# renderer garbles the title and the subscripts.
if (exists("png")) {
  set terminal pngcairo size 1440,630 enhanced font "DejaVu Sans,15" background "white"
} else {
  set terminal svg size 960,420 dynamic enhanced font "DejaVu Sans,12" background "white"
}
set output out
set datafile separator ","

files = "co2 h2o n2 o2"
names = "CO_2 H_2O N_2 O_2"
colours = "#1b9e77 #d95f02 #7570b3 #e7298a"
mixture = "flue gas"
csv(f) = sprintf("%s/%s.csv", data, f)

set multiplot layout 1,2 title "vk38if: flue gas z = (0.12, 0.10, 0.75, 0.03) of CO_2, H_2O, N_2, O_2, and each pure component (no pressure input)"
set grid lc rgb "#dddddd"
set xrange [200:1000]
set xtics 200
set mxtics 2
set xlabel "temperature T / K"
set key top left spacing 1.1 samplen 3 nobox

set title "molar enthalpy Cp(T)·(T − 273.15 K)"
set ylabel "H / (kJ/mol)"
plot for [i=1:4] csv(word(files, i)) skip 1 using 1:3 with lines lw 1.5 \
       lc rgb word(colours, i) title word(names, i), \
     csv("mixture") skip 1 using 1:3 with lines lw 3 lc rgb "black" title mixture

set title "viscosity: log_{10} μ linear in 1/T, falls as T rises"
set ylabel "μ / (Pa·s)"
set logscale y
set format y "10^{%L}"
set key top right
plot for [i=1:4] csv(word(files, i)) skip 1 using 1:4 with lines lw 1.5 \
       lc rgb word(colours, i) title word(names, i), \
     csv("mixture") skip 1 using 1:4 with lines lw 3 lc rgb "black" title mixture

unset multiplot
