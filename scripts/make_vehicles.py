"""Writes assets/vehicles/Vehicle01.json to Vehicle10.json, the ten vehicles that the garage and
the Game scene include, with their low-poly models (assets/models/vehicles/: body, lamps and wheel
per vehicle, built by vehicle_models.py), and the Vehicle component's suspension, tyres and
powertrain. Each row below is one vehicle; the springs are worked out so the
vehicle settles a third into its travel, and the torque so it reaches 60 km/h in its target time
(then build/bin/vehiclesheet measures what they really do; see docs/balance.md)."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lowpoly  # noqa: E402
import vehicle_models  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "assets", "vehicles")
# name, mass, body [w,h,l], colour, accent, wheel radius, halfTrack, front z, rear z, travel, stiffness/kg, damping ratio,
# grip, lateralGrip, torque, top speed, steer, highSpeedSteer, gears, finalDrive, style
V=[
 ('Scout',     1000,[1.7,0.75,3.6],'#c8302c','#f0f0f0',0.36,0.74, 1.25,-1.20,0.28,30, 1.15,1.25, 300,115,34,10,[3.4,2.2,1.5,1.1,0.9],3.9,'hatch'),
 ('Buggy',      650,[1.6,0.45,3.2],'#f2c12e','#222222',0.38,0.80, 1.25,-1.15,0.40,26, 1.10,1.20, 240,130,36,11,[3.2,2.1,1.5,1.1,0.85],3.7,'frame'),
 ('Jeep',      1400,[1.8,0.95,3.8],'#4f6b34','#d8d0b0',0.42,0.80, 1.30,-1.25,0.32,28, 1.20,1.25, 440,125,33,10,[3.8,2.4,1.6,1.15,0.9],4.1,'jeep'),
 ('Pickup',    1800,[1.9,0.95,5.0],'#2d5fa8','#e8e8e8',0.42,0.84, 1.65,-1.55,0.30,27, 1.15,1.20, 560,135,30,9,[3.6,2.3,1.55,1.1,0.85],3.9,'pickup'),
 ('Rally',     1150,[1.75,0.7,4.1],'#f4f4f4','#1f4fbf',0.34,0.78, 1.30,-1.25,0.24,34, 1.30,1.45, 420,165,30,8,[3.2,2.2,1.65,1.3,1.05,0.88],4.0,'rally'),
 ('Raider',    1700,[2.0,0.85,4.8],'#e8731c','#1c1c1c',0.48,0.92, 1.55,-1.50,0.45,24, 1.25,1.30, 700,170,29,8,[3.3,2.2,1.6,1.2,0.95,0.8],3.8,'raider'),
 ('Ranger',    2000,[1.95,1.15,4.6],'#36663f','#b5b5b5',0.44,0.86, 1.45,-1.40,0.30,27, 1.20,1.20, 620,140,31,9,[3.8,2.4,1.6,1.15,0.9],4.0,'suv'),
 ('Monster',   3000,[2.4,1.1,4.6],'#7b2fa8','#9ef01a',0.85,1.20, 1.55,-1.55,0.50,22, 1.25,1.15,1500,120,30,10,[3.4,2.2,1.5,1.05],4.2,'monster'),
 ('Hauler6x6', 5000,[2.5,1.6,7.4],'#8a7f54','#3a3a3a',0.60,1.05, 2.60,-1.60,0.35,26, 1.20,1.15,2200,105,26,8,[4.2,2.8,1.9,1.4,1.0],4.4,'truck'),
 ('Apex',      1300,[1.9,0.65,4.3],'#151515','#e2b340',0.46,0.90, 1.45,-1.40,0.38,30, 1.35,1.45, 820,185,30,8,[3.1,2.2,1.7,1.35,1.1,0.9],3.7,'proto'),
]
# Downforce past 56 km/h, in N per (m/s)^2 for each kilogram: past the autopilot's speeds the
# tyres' load grows with the speed, by a share of the weight that is the same for every vehicle
# (a third more at 75 km/h, half at most): a held arrow key turns the vehicle into a bend at speed,
# and below 56 km/h it drives as before.
DOWNFORCE_PER_KG, DOWNFORCE_FROM = 0.016, 56
MODELS = os.path.join(os.path.dirname(OUT), "models", "vehicles")
# Each style's rim and hub colours ('accent': the vehicle's accent colour).
RIMS={'hatch':('#d9dde2','accent'),'frame':('body','#2a2a2a'),'jeep':('accent','#2a2a2a'),'pickup':('#d9dde2','#7d848c'),
      'rally':('accent','#e8e8e8'),'raider':('#2a2a2a','accent'),'suv':('accent','#2a2a2a'),'monster':('accent','#2a2a2a'),
      'truck':('#3c4a2e','#2a2a2a'),'proto':('accent','#151515')}
def write_model(mesh, stem):
    lowpoly.write_gltf(os.path.join(MODELS, stem+'.gltf'), mesh)
    return 'models/vehicles/'+stem+'.gltf'
def model_part(part, mesh, stem, **kw):
    """A part drawn from its own model file, placed at the middle of its mesh so that culling and
    shadows see it where it is."""
    lo=[min(p[k] for p in mesh.positions) for k in range(3)]; hi=[max(p[k] for p in mesh.positions) for k in range(3)]
    c=[round((a+b)/2,3) for a,b in zip(lo,hi)]
    mesh.positions=[(p[0]-c[0],p[1]-c[1],p[2]-c[2]) for p in mesh.positions]
    r={'type':'MeshRenderer','shape':'Model','model':write_model(mesh,stem),'color':'#ffffff'}; r.update(kw)
    return {'name':part,'position':c,'components':[r]}
def wheel_part(model, left):
    """The wheel's model, its rim turned outwards: the model's outer face is +x, so the left
    wheels turn it round."""
    part={'name':'Tyre','components':[{'type':'MeshRenderer','shape':'Model','model':model,'color':'#ffffff'}]}
    if left: part['rotation']=[0,180,0]
    return part
# Each vehicle's engine note: the loop's pitch at idle and at the rev limit (a big diesel
# burbles low, a buggy's small engine buzzes high).
ENGINE_NOTE={'Scout':(0.85,2.6),'Buggy':(1.0,3.0),'Jeep':(0.75,2.3),'Pickup':(0.7,2.2),'Rally':(0.95,3.2),
             'Raider':(0.8,2.6),'Ranger':(0.72,2.2),'Monster':(0.62,2.0),'Hauler6x6':(0.55,1.8),'Apex':(0.95,3.3)}
# The tyres on each ground: how loud its rolling sound is at speed, and how much of the skid's
# squeal it lets through (rubber squeals on the road and rock, not in mud, sand or water).
ROLLING=[('road',0.45,1.0),('grass',0.35,0.3),('sand',0.5,0.0),('mud',0.65,0.0),('water',0.75,0.0),
         ('snow',0.5,0.2),('ice',0.2,0.6),('gravel',0.7,0.3),('rock',0.45,1.0),('scree',0.6,0.1)]
def vehicle_audio(name):
    idle,top=ENGINE_NOTE[name]
    return {'type':'VehicleAudio','engineSound':'sounds/engine_loop.wav','skidSound':'sounds/skid_loop.wav',
            'landingSound':'sounds/landing_thump.wav','idlePitch':idle,'maxPitch':top,
            'rollingSounds':[{'surface':g,'sound':'sounds/roll_%s.wav'%g,'volume':v,'screech':k} for g,v,k in ROLLING]}
TARGET={'Scout': 6.5, 'Buggy': 4.5, 'Jeep': 6.0, 'Pickup': 6.5, 'Rally': 3.6, 'Raider': 4.0, 'Ranger': 5.5, 'Monster': 5.0, 'Hauler6x6': 8.5, 'Apex': 3.2}
for i,(name,mass,body,col,acc,wr,ht,fz,rz,travel,stiffPerKg,grip,lat,torque,top,steer,hss,gears,fd,style) in enumerate(V,1):
    torque=round(mass*(16.7/TARGET[name])*wr/(gears[0]*fd)*1.35/10)*10
    gears=[round(gears[0]*1.7,2)]+gears  # a crawler first gear: every vehicle climbs the steepest pass
    w,h,l=body
    mount=wr*0.2  # suspension mount height above the chassis origin
    stiff=round(mass*9.81/4/(0.35*travel)/100)*100  # settles a third of the way into its travel
    damp=round(2*0.45*((stiff*mass/4)**0.5)/10)*10
    axle=lambda z,steered,driven:{'z':z,'halfTrack':ht,'height':round(mount,2),'wheelRadius':wr,'suspensionTravel':travel,
        'stiffness':stiff,'damping':damp,'grip':grip,'lateralGrip':lat,'slipVelocity':0.6,'antiRoll':round(mass*6),
        'steered':steered,'driven':driven}
    bodyY=round(mount+0.15+h/2,2)
    tw=round(wr*0.75 if style!='monster' else wr*0.9,2)
    # Where the wheels stand at rest (the springs' sag under the weight) and at full bump.
    share={fz:-rz/(fz-rz),rz:fz/(fz-rz)}
    rest=lambda z:mount-travel+mass*9.81*share[z]/2/stiff
    # The drawn body is at most as wide as the wheels stand apart, so the tyres show past it.
    fit=vehicle_models.Fit(min(w,2*ht+tw*0.5),h,l,bodyY,wr,tw,ht,fz,rz,min(rest(fz),rest(rz)),mount,
                           extra_axles=[rz+1.45] if style=='truck' else [])
    body,lamps=vehicle_models.build(style,fit,col,acc)
    rim,hub=RIMS[style]
    pick=lambda c:{'accent':acc,'body':col}.get(c,c)
    wheel=vehicle_models.wheel_mesh(wr,tw,pick(rim),pick(hub),
                                    blocks=16 if style in('monster','truck','raider') else 12)
    children=[
        model_part('Body',body,name+'_body'),
        model_part('Lamps',lamps,name+'_lamps',unlit=True,castShadows=False)]
    wheel_file=write_model(wheel,name+'_wheel')
    wheels=[]
    for label,z in (('FL',fz),('FR',fz),('RL',rz),('RR',rz)):
        x=-ht if label[1]=='L' else ht
        wname='Wheel'+label
        wheels.append(name+'/'+wname)
        children.append({'name':wname,'position':[x,round(mount-travel*0.5,2),z],
            'children':[wheel_part(wheel_file,label[1]=='L')]})
    if style=='truck':  # the middle axle of the six: its wheels ride with the rear axle's springs
        for x,lab in ((-ht,'ML'),(ht,'MR')):
            children.append({'name':'Wheel'+lab,'position':[x,round(rest(rz),3),round(rz+1.45,2)],
               'children':[wheel_part(wheel_file,lab[1]=='L')]})
    veh={'type':'Vehicle','front':axle(fz,True,style in('jeep','pickup','raider','suv','monster','truck','proto','rally','hatch')),
         'rear':axle(rz,False,True),
         'powertrain':{'maxTorque':torque,'gears':gears,'finalDrive':fd,'topSpeed':top,'reverseTopSpeed':25},
         'brakeTorque':round(mass*3.2),'handbrakeTorque':round(mass*2.5),'maxSteerAngle':steer,'highSpeedSteerAngle':hss,
         'airDrag':round(0.3+w*h*0.12,2),'speedDownforce':round(mass*DOWNFORCE_PER_KG,1),'speedDownforceFrom':DOWNFORCE_FROM,
         'wheelModels':wheels,'readPlayerInput':True}
    car={'name':name,'tag':'Player','components':[
        {'type':'BoxCollider','size':[w,h,l],'center':[0,bodyY,0]},
        {'type':'Rigidbody','mass':mass,'centerOfMass':[0,round(mount,2),0],'angularDrag':0.1,'continuousCollision':True},
        veh,vehicle_audio(name)],'children':children}
    json.dump({'objects':[car]},open('%s/Vehicle%02d.json'%(OUT,i),'w'),indent=1)
    print('%-10s body %5d triangles, lamps %4d, wheel %4d'%(name,body.triangles(),lamps.triangles(),wheel.triangles()))
